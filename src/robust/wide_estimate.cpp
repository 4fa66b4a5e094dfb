#include "robust/wide_estimate.h"

#include <algorithm>
#include <cmath>

#include "robust/robust_model.h"
#include "workspace/parallel.h"

namespace tevra::robust {

namespace {

// What one thread reuses from pixel to pixel.
struct Scratch {
    std::vector<double> sums, sorted, weights, next, residuals;
    std::vector<std::uint8_t> use;
    explicit Scratch(int n)
        : sums(static_cast<std::size_t>(n)),
          sorted(sums),
          weights(sums),
          next(sums),
          residuals(sums),
          use(static_cast<std::size_t>(n)) {}
};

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
        if (!t.use[k] || !(weight > 0.0)) continue;
        ++count;
        const float* m = v + k * 3;
        AddMeasurement(s.lights[k], weight,
                       channels[0] * m[0] + channels[1] * m[1] + channels[2] * m[2], a, r);
    }
    return count >= 3 && SolveSymmetric3(a, r, b);
}

bool UnitOf(const double b[3], Vec3& normal) {
    const double length = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    normal = Vec3{{b[0] / length, b[1] / length, b[2] / length}};
    return true;
}

Vec3 Albedo(const float* v, const WideSamples& s, const Scratch& t, const double* w,
            const Vec3& normal) {
    double top[3] = {0.0, 0.0, 0.0}, bottom = 0.0;
    for (int i = 0; i < s.n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const double weight = w ? w[k] : 1.0;
        if (!t.use[k] || !(weight > 0.0)) continue;
        const Vec3& l = s.lights[k];
        const double d = l[0] * normal[0] + l[1] * normal[1] + l[2] * normal[2];
        if (!(d > 0.0)) continue;
        for (int c = 0; c < 3; ++c) top[c] += weight * v[k * 3 + static_cast<std::size_t>(c)] * d;
        bottom += weight * d * d;
    }
    Vec3 rho;
    for (int c = 0; c < 3; ++c)
        rho[c] = bottom > 0.0 && std::isfinite(top[c]) ? top[c] / bottom : 0.0;
    return rho;
}

double MeanLength(const std::vector<Vec3>& lights) {
    double sum = 0.0;
    int count = 0;
    for (const Vec3& l : lights) {
        if (!Finite(l)) continue;
        sum += std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
        ++count;
    }
    return count > 0 && sum > 0.0 ? sum / count : 1.0;
}

void EstimatePixel(const float* v, const WideSamples& s, const WideParameters& p, double meanLength,
                   Scratch& t, Vec3& normal, Vec3& albedo) {
    normal = Vec3{{0.0, 0.0, 1.0}};
    albedo = Vec3{};
    const std::size_t n = static_cast<std::size_t>(s.n);
    for (std::size_t i = 0; i < n; ++i)
        t.sums[i] = static_cast<double>(v[i * 3]) + v[i * 3 + 1] + v[i * 3 + 2];
    double floor = -1.0;
    double ceiling = INFINITY;
    if (!p.leastSquares) {
        t.sorted = t.sums;
        const auto at =
            t.sorted.begin() +
            static_cast<std::ptrdiff_t>(std::floor(p.referenceRank * static_cast<double>(n - 1)));
        std::nth_element(t.sorted.begin(), at, t.sorted.end());
        floor = std::max(p.shadowAbsolute, p.shadowRelative * *at);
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
        t.use[i] = Finite(s.lights[i]) && t.sums[i] > floor && t.sums[i] <= ceiling &&
                   std::isfinite(t.sums[i]);
        lit += t.use[i];
    }
    const Vec3 grey{{1.0, 1.0, 1.0}};
    double b[3];
    bool robust = !p.leastSquares;
    if (!Solve(v, s, t, nullptr, grey, b)) {
        robust = false;
        for (std::size_t i = 0; i < n; ++i)
            t.use[i] = Finite(s.lights[i]) && std::isfinite(t.sums[i]);
        if (!Solve(v, s, t, nullptr, grey, b)) return;
    }
    Vec3 nrm;
    if (!UnitOf(b, nrm)) return;
    const double* used = nullptr;
    if (robust && lit > 3) {
        bool l1Needed = true;
        for (int step = 0; step < p.l1Steps + p.reweightings; ++step) {
            bool l1 = l1Needed && step < p.l1Steps;
            const Vec3 rho = Albedo(v, s, t, used, nrm);
            const double rhoLength = std::sqrt(rho[0] * rho[0] + rho[1] * rho[1] + rho[2] * rho[2]);
            const double scale = p.tukeyAbsolute + p.tukeyRelative * rhoLength * meanLength;
            double largest = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                if (!t.use[i]) continue;
                const Vec3& l = s.lights[i];
                const double shading = std::max(0.0, l[0] * nrm[0] + l[1] * nrm[1] + l[2] * nrm[2]);
                double squared = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double r = v[i * 3 + static_cast<std::size_t>(c)] - rho[c] * shading;
                    squared += r * r;
                }
                t.residuals[i] = std::sqrt(squared);
                largest = std::max(largest, t.residuals[i]);
            }
            if (step == 0 && largest < scale) l1Needed = l1 = false;
            for (std::size_t i = 0; i < n; ++i)
                t.next[i] = !t.use[i] ? 0.0
                            : l1      ? 1.0 / std::max(t.residuals[i], p.l1Floor)
                                      : TukeyWeight(t.residuals[i], scale);
            if (!l1 && used != nullptr && t.next == t.weights) break;
            double nb[3];
            Vec3 nn;
            if (!Solve(v, s, t, t.next.data(), ChannelWeights(rho), nb) || !UnitOf(nb, nn)) break;
            nrm = nn;
            t.weights = t.next;
            used = t.weights.data();
        }
    }
    normal = nrm;
    albedo = Albedo(v, s, t, used, nrm);
}

}  // namespace

void EstimateWide(const WideSamples& samples, const std::vector<std::uint8_t>& object,
                  const WideParameters& parameters, int threads, std::vector<Vec3>& normal,
                  std::vector<Vec3>& albedo) {
    const std::size_t pixels = samples.Pixels();
    normal.assign(pixels, Vec3{{0.0, 0.0, 1.0}});
    albedo.assign(pixels, Vec3{});
    const double meanLength = MeanLength(samples.lights);
    const int workers = ResolveThreadCount(threads);
    std::vector<Scratch> scratch(static_cast<std::size_t>(workers), Scratch(samples.n));
    // Rows handed out one at a time; each writes only its own pixels.
    ParallelForDynamic(0, samples.height, workers, [&](int y, int worker) {
        Scratch& t = scratch[static_cast<std::size_t>(worker)];
        for (int x = 0; x < samples.width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * samples.width + x;
            if (!object.empty() && object[p] == 0) continue;
            EstimatePixel(samples.At(p), samples, parameters, meanLength, t, normal[p], albedo[p]);
        }
    });
}

}  // namespace tevra::robust
