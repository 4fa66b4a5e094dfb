/*
 * Fits one normal and one albedo per pixel to measurements taken under n lights, by weighted 3 × 3
 * least squares whose solution is the normal scaled by the combined albedo. The estimate hands
 * runs of pixels to workers; for a pixel, t.use first gets the lit measurements, may then lose
 * those near a mirror reflection, and is read by both the solve and the albedo fit. Since the
 * scratch rows carry over from pixel to pixel, t.use must be set before either of them runs. The
 * data term evaluates the same weights once at a given normal and albedo, without iterating. The
 * shading exponent is chosen by running the whole estimate on a small sample for each candidate,
 * and values must go through the response of that exponent before they are estimated.
 */
#include "robust/wide_estimate.h"

#include <algorithm>
#include <cmath>

#include "basics/parallel.h"
#include "robust/robust_model.h"

namespace tevra::robust {

namespace {

using Scratch = WideScratch;

// Most pixels one thread takes at a time.
constexpr std::size_t kPixelsPerRun = 512;

// One NaN or infinite component would spread through the sums of the normal equations, so such a
// light is kept out of them by this test.
bool Finite(const Vec3& l) {
    return std::isfinite(l[0]) && std::isfinite(l[1]) && std::isfinite(l[2]);
}

// Σ w l lᵀ b = Σ w J l over the used measurements, J the channels combined by `channels`.
bool Solve(const float* v, const WideSamples& s, const Scratch& t, const double* w,
           const Vec3& channels, double b[3]) {
    double a[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double r[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (int i = 0; i < s.n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const double weight = w ? w[k] : 1.0;
        // Written as a negation so that a NaN weight is skipped as well as a zero one.
        if (!t.use[k] || !(weight > 0.0)) continue;
        ++count;
        const float* m = v + k * 3;
        AddMeasurement(s.lights[k], weight,
                       channels[0] * m[0] + channels[1] * m[1] + channels[2] * m[2], a, r);
    }
    // Three unknowns need at least three measurements; on false, b must not be read.
    return count >= 3 && SolveSymmetric3(a, r, b);
}

// Per channel the least-squares fit of v = ρ d, which is Σ w v d / Σ w d² with d = l · normal.
// Values 50 and 90 at d = 0.5 and 1 with weight 1 give (25 + 90) / 1.25 = 92.
Vec3 Albedo(const float* v, const WideSamples& s, const Scratch& t, const double* w,
            const Vec3& normal) {
    double top[3] = {0.0, 0.0, 0.0}, bottom = 0.0;
    for (int i = 0; i < s.n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const double weight = w ? w[k] : 1.0;
        if (!t.use[k] || !(weight > 0.0)) continue;
        const Vec3& l = s.lights[k];
        const double d = Dot(l, normal);
        // The model predicts no light here whatever the albedo, so the measurement says nothing
        // about it.
        if (!(d > 0.0)) continue;
        for (int c = 0; c < 3; ++c) top[c] += weight * v[k * 3 + static_cast<std::size_t>(c)] * d;
        bottom += weight * d * d;
    }
    Vec3 rho;
    // No used light in front of the normal leaves bottom at 0; the albedo is then 0 rather than a
    // division by zero.
    for (int c = 0; c < 3; ++c)
        rho[c] = bottom > 0.0 && std::isfinite(top[c]) ? top[c] / bottom : 0.0;
    return rho;
}

}  // namespace

// The other rows are copied from sums for their size, which works because sums is declared first
// in the struct.
WideScratch::WideScratch(const WideSamples& samples)
    : sums(static_cast<std::size_t>(samples.n)),
      sorted(sums),
      weights(sums),
      next(sums),
      residuals(sums),
      use(static_cast<std::size_t>(samples.n)) {
    for (const Vec3& l : samples.lights) {
        const double length = Norm(l);
        // The half vector between the light and the viewing axis (0, 0, 1): a surface whose normal
        // points along it mirrors the light to the viewer. A light along (1, 0, 0) gives (1, 0,
        // 1), a normal tilted by 45°.
        const Vec3 h{{l[0] / length, l[1] / length, l[2] / length + 1.0}};
        mirror.push_back(h);
        mirrorLength.push_back(Norm(h));
    }
}

double MeanLightLength(const std::vector<Vec3>& lights) {
    double sum = 0.0;
    int count = 0;
    for (const Vec3& l : lights) {
        if (!Finite(l)) continue;
        sum += Norm(l);
        ++count;
    }
    // With no finite light, or only zero ones, 1 keeps the relative part of the Tukey scale in
    // force.
    return count > 0 && sum > 0.0 ? sum / count : 1.0;
}

namespace {

// Step 1: the lit measurements into t.use; returns their count.
int ClassifyLit(const float* v, const WideSamples& s, const WideParameters& p, Scratch& t) {
    const std::size_t n = static_cast<std::size_t>(s.n);
    for (std::size_t i = 0; i < n; ++i)
        t.sums[i] = static_cast<double>(v[i * 3]) + v[i * 3 + 1] + v[i * 3 + 2];
    // These bounds hold for leastSquares: the floor lets a sum of 0 through, so black measurements
    // count too.
    double floor = -1.0;
    double ceiling = INFINITY;
    if (!p.leastSquares) {
        // nth_element reorders its row, while t.sums must stay in measurement order for the tests
        // below and for the fallback in EstimatePixel.
        t.sorted = t.sums;
        const auto at =
            t.sorted.begin() +
            static_cast<std::ptrdiff_t>(std::floor(p.referenceRank * static_cast<double>(n - 1)));
        std::nth_element(t.sorted.begin(), at, t.sorted.end());
        // With 20 measurements the default rank picks index floor(0.9 × 19) = 17, the third
        // brightest. If that sum is 300, the floor is max(1, 75) = 75.
        floor = std::max(p.shadowAbsolute, p.shadowRelative * *at);
        // The brightest measurements are dropped too, as they may hold highlights. With 20 of them
        // the default takes index 13 as ceiling, so the 14 darkest can stay, along with any equal
        // to the last of these. With three of distinct brightness only two can stay, and
        // EstimatePixel falls back to all.
        if (p.upperRank < 1.0) {
            const auto up =
                t.sorted.begin() +
                static_cast<std::ptrdiff_t>(std::floor(p.upperRank * static_cast<double>(n - 1)));
            std::nth_element(t.sorted.begin(), up, t.sorted.end());
            ceiling = *up;
        }
    }
    int lit = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The finite test on the sum is needed because an infinite sum passes the comparison with
        // an infinite ceiling.
        t.use[i] = Finite(s.lights[i]) && t.sums[i] > floor && t.sums[i] <= ceiling &&
                   std::isfinite(t.sums[i]);
        lit += t.use[i];
    }
    return lit;
}

// Takes out of t.use the lights whose mirror direction lies within specularAngle of the normal: a
// glossy lobe adds to them all, more than the biweight can tell from shading. Nothing changes, and
// false, when fewer than five lit measurements would remain.
bool ExcludeSpecular(const WideSamples& s, const WideParameters& p, const Vec3& nrm, Scratch& t) {
    // The cosine falls as the angle grows, so a value above the limit means inside the cone; 30°
    // gives about 0.866.
    const double limit = std::cos(p.specularAngle * 3.14159265358979323846 / 180.0);
    int kept = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(s.n); ++i) {
        if (!t.use[i]) continue;
        const Vec3& h = t.mirror[i];
        // t.sorted is free again after the classification and holds the cosines here. Entries of
        // unused measurements stay stale, so the second loop must test t.use first.
        t.sorted[i] = Dot(h, nrm) / t.mirrorLength[i];
        kept += !(t.sorted[i] > limit);
    }
    // Counting comes before any clearing, so that a refusal leaves t.use as it was.
    if (kept < 5) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(s.n); ++i)
        if (t.use[i] && t.sorted[i] > limit) t.use[i] = 0;
    return true;
}

void EstimatePixel(const float* v, const WideSamples& s, const WideParameters& p, double meanLength,
                   Scratch& t, Vec3& normal, Vec3& albedo) {
    // These values stand if a return below is taken before a normal is found.
    normal = Vec3{{0.0, 0.0, 1.0}};
    albedo = Vec3{};
    const std::size_t n = static_cast<std::size_t>(s.n);
    const int lit = ClassifyLit(v, s, p, t);
    const Vec3 grey{{1.0, 1.0, 1.0}};
    double b[3];
    bool robust = !p.leastSquares;
    if (!Solve(v, s, t, nullptr, grey, b)) {
        // Without enough lit measurements the thresholds are given up and shadowed values enter
        // the fit, so the weights, which rely on a sound start, are not tried. A measurement still
        // needs a finite light and sum.
        robust = false;
        for (std::size_t i = 0; i < n; ++i)
            t.use[i] = Finite(s.lights[i]) && std::isfinite(t.sums[i]);
        if (!Solve(v, s, t, nullptr, grey, b)) return;
    }
    Vec3 nrm;
    if (!UnitOf(b, nrm)) return;
    // The weights that gave the current nrm, null while that came from an unweighted solve. The
    // albedo fit must see the same weights as the normal.
    const double* used = nullptr;
    // Improves nrm and used in place: each step fits the albedo to the current normal, turns the
    // residuals into weights and solves again. At most l1Steps + reweightings solves are made.
    const auto reweight = [&] {
        bool l1Needed = true;
        for (int step = 0; step < p.l1Steps + p.reweightings; ++step) {
            bool l1 = l1Needed && step < p.l1Steps;
            const Vec3 rho = Albedo(v, s, t, used, nrm);
            const double rhoLength = Norm(rho);
            // The tolerated residual grows with the pixel's brightness: with the defaults, an
            // albedo of length 100 and unit lights give 1 + 0.08 × 100 = 9 grey levels.
            const double scale = p.tukeyAbsolute + p.tukeyRelative * rhoLength * meanLength;
            double largest = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                if (!t.use[i]) continue;
                const Vec3& l = s.lights[i];
                const double shading = std::max(0.0, Dot(l, nrm));
                double squared = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double r = v[i * 3 + static_cast<std::size_t>(c)] - rho[c] * shading;
                    squared += r * r;
                }
                t.residuals[i] = std::sqrt(squared);
                largest = std::max(largest, t.residuals[i]);
            }
            // If the plain solution already fits every measurement within the scale, there is no
            // outlier to pull away from, and the biweight starts at once.
            if (step == 0 && largest < scale) l1Needed = l1 = false;
            // A weight of 1 / r turns the squared residual into an absolute one, which draws the
            // fit less towards outliers. The floor caps that weight, at 20 by default, so that one
            // exact match cannot rule the solve.
            for (std::size_t i = 0; i < n; ++i)
                t.next[i] = !t.use[i] ? 0.0
                            : l1      ? 1.0 / std::max(t.residuals[i], p.l1Floor)
                                      : TukeyWeight(t.residuals[i], scale);
            // Repeated weights count as settled only in the biweight phase. While used is null,
            // t.weights may still hold another pixel's row, so it must not be compared.
            if (!l1 && used != nullptr && t.next == t.weights) break;
            double nb[3];
            Vec3 nn;
            // The solve writes to nb and nn, so a failure ends the loop with the last good normal
            // and its weights intact.
            if (!Solve(v, s, t, t.next.data(), ChannelWeights(rho), nb) || !UnitOf(nb, nn)) break;
            nrm = nn;
            t.weights = t.next;
            used = t.weights.data();
        }
    };
    // Three measurements are matched by the three unknowns and leave none over to expose an
    // outlier.
    if (robust && lit > 3) {
        reweight();
        // The mirror test needs a normal, so it follows a first full pass. The second pass starts
        // afresh from an unweighted solve, since the old weights were found with the highlights
        // included. If that solve fails, the first normal stays and the albedo is fitted
        // unweighted to the remaining lights.
        if (p.specularAngle > 0.0 && ExcludeSpecular(s, p, nrm, t)) {
            used = nullptr;
            Vec3 again;
            if (Solve(v, s, t, nullptr, grey, b) && UnitOf(b, again)) {
                nrm = again;
                reweight();
            }
        }
    }
    normal = nrm;
    albedo = Albedo(v, s, t, used, nrm);
}

}  // namespace

WideDataTerm WideDataTermAt(const WideSamples& s, std::size_t pixel, const WideParameters& p,
                            double meanLength, const Vec3& normal, const Vec3& albedo,
                            WideScratch& t, const std::uint8_t* lit) {
    WideDataTerm term;
    const float* v = s.At(pixel);
    // Copied because the mirror test below may clear entries that depend on the normal, while the
    // caller's bytes hold for every normal.
    if (lit)
        std::copy(lit, lit + s.n, t.use.begin());
    else
        ClassifyLit(v, s, p, t);
    if (!p.leastSquares && p.specularAngle > 0.0) ExcludeSpecular(s, p, normal, t);
    term.channels = ChannelWeights(albedo);
    const double rhoLength = Norm(albedo);
    const double scale = p.tukeyAbsolute + p.tukeyRelative * rhoLength * meanLength;
    for (int c = 0; c < 3; ++c) term.rhoSum += term.channels[c] * albedo[c];
    for (std::size_t i = 0; i < static_cast<std::size_t>(s.n); ++i) {
        if (!t.use[i]) continue;
        const Vec3& l = s.lights[i];
        const double shading = std::max(0.0, Dot(l, normal));
        double squared = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double r = v[i * 3 + static_cast<std::size_t>(c)] - albedo[c] * shading;
            squared += r * r;
        }
        const double u = std::min(1.0, squared / (scale * scale));
        // Added before the weight test, so a rejected measurement still costs the full 1/6 and the
        // loss cannot fall merely by rejecting more. At half the scale u is 0.25 and the term (1 −
        // 0.75³) / 6, about 0.096.
        term.loss += (1.0 - (1.0 - u) * (1.0 - u) * (1.0 - u)) / 6.0;
        const double w = p.leastSquares ? 1.0 : TukeyWeight(std::sqrt(squared), scale);
        t.weights[i] = w;
        if (!(w > 0.0)) continue;
        ++term.used;
        const float* m = v + i * 3;
        AddMeasurement(l, w,
                       term.channels[0] * m[0] + term.channels[1] * m[1] + term.channels[2] * m[2],
                       term.a, term.r);
    }
    // Clears what an earlier pixel left in the row. The albedo fit skips these entries anyway
    // through t.use.
    for (std::size_t i = 0; i < static_cast<std::size_t>(s.n); ++i)
        if (!t.use[i]) t.weights[i] = 0.0;
    term.fitted = Albedo(v, s, t, t.weights.data(), normal);
    return term;
}

// Leaves out the mirror test, which needs a normal. The scratch's use, sums and sorted rows are
// overwritten.
void WideLitMeasurements(const WideSamples& samples, std::size_t pixel,
                         const WideParameters& parameters, WideScratch& scratch,
                         std::uint8_t* lit) {
    ClassifyLit(samples.At(pixel), samples, parameters, scratch);
    std::copy(scratch.use.begin(), scratch.use.end(), lit);
}

void EstimateWide(const WideSamples& samples, const std::vector<std::uint8_t>& object,
                  const WideParameters& parameters, int threads, std::vector<Vec3>& normal,
                  std::vector<Vec3>& albedo) {
    const std::size_t pixels = samples.Pixels();
    // Sized before the threads start, so that they write to separate elements of vectors that no
    // longer grow.
    normal.assign(pixels, Vec3{{0.0, 0.0, 1.0}});
    albedo.assign(pixels, Vec3{});
    const double meanLength = MeanLightLength(samples.lights);
    const int workers = ResolveThreadCount(threads);
    std::vector<Scratch> scratch(static_cast<std::size_t>(workers), Scratch(samples));
    // Runs of pixels handed out one at a time, about sixteen per thread, so that a sample of a
    // thousand pixels in one row spreads as well as a whole picture; each writes only its own.
    const std::size_t run = std::clamp<std::size_t>(
        pixels / (static_cast<std::size_t>(workers) * 16), 1, kPixelsPerRun);
    // The count of runs is rounded up: 1000 pixels on 8 workers make runs of 7, so 143 items, the
    // last with 6 pixels.
    ParallelForDynamic(0, static_cast<int>((pixels + run - 1) / run), workers,
                       [&](int item, int worker) {
                           Scratch& t = scratch[static_cast<std::size_t>(worker)];
                           const std::size_t begin = static_cast<std::size_t>(item) * run;
                           const std::size_t end = std::min(pixels, begin + run);
                           for (std::size_t p = begin; p < end; ++p) {
                               if (!object.empty() && object[p] == 0) continue;
                               EstimatePixel(samples.At(p), samples, parameters, meanLength, t,
                                             normal[p], albedo[p]);
                           }
                       });
}

namespace {

// Zero, negative and NaN values pass unchanged, as a fractional power of a negative number is NaN.
// 255 maps to itself; with exponent 2, 63.75 becomes 127.5.
double ResponseOf(double v, double exponent) {
    return exponent == 1.0 || !(v > 0.0) ? v : 255.0 * std::pow(v / 255.0, 1.0 / exponent);
}

// The inverse of ResponseOf for the same exponent: with 2, 127.5 goes back to 63.75.
double Unresponse(double v, double exponent) {
    return exponent == 1.0 || !(v > 0.0) ? v : 255.0 * std::pow(v / 255.0, exponent);
}

// The mean Tukey loss over the sample's measurements of their colour residuals, as measured.
// Each pixel's terms are found on the threads and added in the pixels' order.
double ExponentLoss(const WideSamples& measured, const WideParameters& p, double exponent,
                    int threads) {
    // The response is applied in place, while the residuals below and the next exponent need the
    // values as measured.
    WideSamples read = measured;
    ApplyWideResponse(read, {}, exponent, threads);
    std::vector<Vec3> normal, albedo;
    EstimateWide(read, {}, p, threads, normal, albedo);
    const double c = p.exponentScale;
    const std::size_t n = static_cast<std::size_t>(measured.n);
    // A measurement at or below the absolute shadow floor is not counted.
    std::vector<double> terms(measured.Pixels() * n);
    // Bytes rather than vector<bool>, whose packed bits could not be written from several threads
    // at once.
    std::vector<std::uint8_t> counted(terms.size(), 0);
    ParallelForDynamic(
        0, static_cast<int>(measured.Pixels()), ResolveThreadCount(threads), [&](int pixel, int) {
            const auto q = static_cast<std::size_t>(pixel);
            const float* v = measured.At(q);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t k = i * 3;
                // Tested on the measured values, so the same measurements count for every exponent
                // and the means can be compared.
                if (!(static_cast<double>(v[k]) + v[k + 1] + v[k + 2] > p.shadowAbsolute)) continue;
                const Vec3& l = measured.lights[i];
                const double d = std::max(0.0, Dot(l, normal[q]));
                double squared = 0.0;
                for (std::size_t ch = 0; ch < 3; ++ch) {
                    // The fitted model is linear, so its prediction is taken back through the
                    // response before it is compared.
                    const double r = v[k + ch] - Unresponse(albedo[q][ch] * d, exponent);
                    squared += r * r;
                }
                const double u = std::min(1.0, squared / (c * c));
                terms[q * n + i] = (1.0 - (1.0 - u) * (1.0 - u) * (1.0 - u)) / 6.0;
                counted[q * n + i] = 1;
            }
        });
    // Added on one thread because floating-point sums depend on their order.
    double loss = 0.0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < terms.size(); ++k) {
        if (!counted[k]) continue;
        loss += terms[k];
        ++count;
    }
    return count > 0 ? loss / static_cast<double>(count) : 0.0;
}

}  // namespace

// Changes the values in place, so a second call would apply the response twice.
void ApplyWideResponse(WideSamples& samples, const std::vector<std::uint8_t>& object,
                       double exponent, int threads) {
    if (exponent == 1.0) return;
    const std::size_t perPixel = static_cast<std::size_t>(samples.n) * 3;
    const std::size_t pixels = samples.Pixels();
    const std::size_t run = std::min<std::size_t>(pixels, kPixelsPerRun);
    ParallelForDynamic(0, static_cast<int>((pixels + run - 1) / run), ResolveThreadCount(threads),
                       [&](int item, int) {
                           const std::size_t begin = static_cast<std::size_t>(item) * run;
                           const std::size_t end = std::min(pixels, begin + run);
                           for (std::size_t p = begin; p < end; ++p) {
                               if (!object.empty() && object[p] == 0) continue;
                               float* v = samples.values.data() + p * perPixel;
                               for (std::size_t k = 0; k < perPixel; ++k)
                                   v[k] = static_cast<float>(ResponseOf(v[k], exponent));
                           }
                       });
}

double WideShadingExponent(const WideSamples& samples, const std::vector<std::uint8_t>& object,
                           const WideParameters& parameters, int threads) {
    std::vector<std::size_t> inside;
    for (std::size_t p = 0; p < samples.Pixels(); ++p)
        if (object.empty() || object[p] != 0) inside.push_back(p);
    const std::size_t wanted = 1000;
    // Rounded up so that the sample never exceeds the wanted size: 2500 pixels give a stride of 3
    // and 834 samples.
    const std::size_t stride = std::max<std::size_t>(1, (inside.size() + wanted - 1) / wanted);
    WideSamples sub;
    sub.n = samples.n;
    sub.lights = samples.lights;
    sub.height = 1;
    sub.width = static_cast<int>((inside.size() + stride - 1) / stride);
    const std::size_t perPixel = static_cast<std::size_t>(samples.n) * 3;
    sub.values = ZeroedBlock<float>(sub.Pixels() * perPixel);
    for (std::size_t k = 0; k < inside.size(); k += stride) {
        const float* v = samples.At(inside[k]);
        std::copy(v, v + perPixel, sub.values.data() + k / stride * perPixel);
    }
    // With four lights the three unknowns of the fit would leave a single measurement to judge the
    // exponent by.
    if (sub.width < 50 || samples.n < 5) return 1.0;
    // Every γ of the grid, then in steps of 0.01 around the best; the γ nearest 1 whose loss is
    // within exponentTie of the best is taken, as the loss is flat near its least.
    std::vector<std::pair<int, double>> losses;
    // Exponents are kept as whole hundredths, so that 100 can be found again exactly.
    for (int g = 80; g <= 150; g += 5)
        losses.push_back({g, ExponentLoss(sub, parameters, g / 100.0, threads)});
    const auto least = [&] {
        return *std::min_element(losses.begin(), losses.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    };
    const int centre = least().first;
    // Fills the gaps on both sides of the best grid value: for 100 it tries 96 to 99 and 101 to
    // 104. Multiples of 5 are already in the list.
    for (int g = centre - 4; g <= centre + 4; ++g)
        if (g % 5 != 0 && g >= 80 && g <= 150)
            losses.push_back({g, ExponentLoss(sub, parameters, g / 100.0, threads)});
    const double bestLoss = least().second;
    // The grid contains 100, so the search finds an entry and can be dereferenced.
    const double lambert = std::find_if(losses.begin(), losses.end(), [](const auto& e) {
                               return e.first == 100;
                           })->second;
    int chosen = least().first;
    // If the least loss is 0.05 at 108, losses up to 0.0501 count as equal, and 103 at 0.05008 is
    // taken instead. The strict comparison keeps the earlier of two equally near 100.
    for (const auto& [g, loss] : losses)
        if (loss <= bestLoss * (1.0 + parameters.exponentTie) &&
            std::abs(g - 100) < std::abs(chosen - 100))
            chosen = g;
    const double best = chosen / 100.0;
    // The gain is judged by the least loss, not by that of the chosen exponent. With a loss of
    // 0.05 at 1, the least must be below 0.049.
    return bestLoss < lambert * (1.0 - 0.02) ? best : 1.0;
}

}  // namespace tevra::robust
