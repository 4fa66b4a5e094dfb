#include "confidence/evidence.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "estimation/median_triple.h"
#include "estimation/triple_solve.h"
#include "workspace/page_release.h"
#include "workspace/parallel.h"

namespace tevra {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr int kMaxLights = kMaxMeasurements;

// Every triple i < j < k of the lights with its inverse, shared by all pixels.
struct TripleSolve {
    int mask = 0;  // 2^i + 2^j + 2^k
    LightInverse inverse;
};

double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// The cosine of the angle between a and b, limited to [−1, 1]; 0 (a right angle) when either
// is zero.
double Cosine(const Vec3& a, const Vec3& b) {
    const double la = Norm(a);
    const double lb = Norm(b);
    if (!(la > 0.0) || !(lb > 0.0)) return 0.0;
    return std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0);
}

double Angle(const Vec3& a, const Vec3& b) { return std::acos(Cosine(a, b)); }

double FrobeniusNorm(const LightInverse& m) {
    double sum = 0.0;
    for (const auto& row : m.row)
        for (const double v : row) sum += v * v;
    return std::sqrt(sum);
}

// sqrt(trace((Lᵀ L)⁻¹)) over the lights in mask: the Frobenius norm of the pseudo-inverse.
// Infinite when they do not span space.
double PseudoInverseNorm(const Vec3* lights, int n, int mask) {
    double a[3][3] = {};
    for (int i = 0; i < n; ++i)
        if (mask & (1 << i))
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) a[r][c] += lights[i][r] * lights[i][c];
    const double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const double c11 = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    const double c22 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const double det = a[0][0] * c00 - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!(det > 0.0)) return HUGE_VAL;
    return std::sqrt((c00 + c11 + c22) / det);
}

// The least-squares scaled normal b of min Σ (l_i · b − g_i)² over the lights in mask; false
// when they do not span space.
bool FitNormal(const Vec3* lights, const double* grey, int n, int mask, Vec3& b) {
    double a[3][3] = {};
    double r[3] = {};
    for (int i = 0; i < n; ++i)
        if (mask & (1 << i))
            for (int p = 0; p < 3; ++p) {
                r[p] += lights[i][p] * grey[i];
                for (int q = 0; q < 3; ++q) a[p][q] += lights[i][p] * lights[i][q];
            }
    const auto det3 = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double det = det3(a);
    if (!(std::fabs(det) > 1e-12)) return false;
    for (int k = 0; k < 3; ++k) {
        double m[3][3];
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) m[p][q] = q == k ? r[p] : a[p][q];
        b[k] = det3(m) / det;
    }
    return true;
}

// What every map of a gathering shares: the measurements, the lights and their triples.
struct Context {
    const CTevraView* view = nullptr;
    int n = 0;
    const Vec3* lights = nullptr;
    std::vector<TripleSolve> triples;
    MedianTripleSetup setup;
    EvidenceScope scope;
};

// One normal map being judged.
struct MapContext {
    const Vec3Map* normals = nullptr;
    NormalSet which = NormalSet::Estimated;
};

// The least-squares grey albedo ρ of the lit measurements of pixel (x, y) with this normal, and
// g_i − ρ max(0, l_i · n) for every measurement into residual (0 where saturated); 0 when no
// lit measurement is in the light.
double FitResidual(const Context& c, int x, int y, const Vec3& normal, double* residual) {
    double grey[kMaxLights], shading[kMaxLights];
    double gs = 0.0, ss = 0.0;
    int unsaturatedMask = 0;
    for (int i = 0; i < c.n; ++i) {
        const PixelTriple& s = c.view->m_images[static_cast<std::size_t>(i)][x][y];
        grey[i] = static_cast<double>(s[0]) + s[1] + s[2];
        const int brightest = std::max({s[0], s[1], s[2]});
        shading[i] = std::max(0.0, Dot(c.lights[i], normal));
        if (brightest < 255) unsaturatedMask |= 1 << i;
        if (brightest >= kLitLevel && brightest < 255) {
            gs += grey[i] * shading[i];
            ss += shading[i] * shading[i];
        }
    }
    const double albedo = ss > 0.0 ? gs / ss : 0.0;
    for (int i = 0; i < c.n; ++i)
        residual[i] = unsaturatedMask & (1 << i) ? grey[i] - albedo * shading[i] : 0.0;
    return albedo;
}

// The evidence of the normal map around pixel (x, y): the agreement with the neighbours, the
// slant and, for the updated normal, the move from the estimate.
void AddShapeEvidence(const Context& c, const MapContext& map, int x, int y, PixelEvidence& e) {
    const CTevraView& view = *c.view;
    const Vec3Map& normals = *map.normals;
    const Vec3& normal = normals[x][y];
    // Agreement with the neighbours.
    Vec3 mean;
    const int dx[4] = {-1, 1, 0, 0};
    const int dy[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k];
        const int ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= view.m_width || ny >= view.m_height) continue;
        const Vec3& m = normals[nx][ny];
        for (int r = 0; r < 3; ++r) mean[r] += m[r];
    }
    e.neighbour = Norm(mean) > 0.0 ? Angle(mean, normal) : 0.0;
    // The largest turn to one neighbour, for a shadowed pixel (whose normal comes from the
    // edge of its shadow, or from the refinement's neighbours).
    double leastCosine = 1.0;
    if (e.lit < 3)
        for (int ny = std::max(0, y - 1); ny <= std::min(view.m_height - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(view.m_width - 1, x + 1); ++nx)
                if (nx != x || ny != y)
                    leastCosine = std::min(leastCosine, Cosine(normals[nx][ny], normal));
    e.neighbourMost = std::acos(leastCosine);
    e.slant = std::clamp(1.0 - normal[2], 0.0, 2.0);
    if (map.which == NormalSet::Updated) e.move = Angle(view.m_normal[x][y], normal);
}

// The evidence of pixel (x, y) for each of the maps (evidence[k] for maps[k]); what only the
// measurements decide (the lit count, the least-squares normal, the triple normals) is worked
// out once for all of them.
void PixelAt(const Context& c, const MapContext* maps, int mapCount, int x, int y,
             PixelEvidence* const* evidence) {
    const CTevraView& view = *c.view;
    const int n = c.n;
    PixelEvidence shared;
    PixelTriple samples[kMaxLights];
    double grey[kMaxLights];
    int litMask = 0;
    int unsaturatedMask = 0;
    for (int i = 0; i < n; ++i) {
        samples[i] = view.m_images[static_cast<std::size_t>(i)][x][y];
        const PixelTriple& s = samples[i];
        grey[i] = static_cast<double>(s[0]) + s[1] + s[2];
        const int brightest = std::max({s[0], s[1], s[2]});
        if (brightest < 255) {
            unsaturatedMask |= 1 << i;
            ++shared.unsaturated;
        } else {
            ++shared.saturated;
        }
        if (brightest >= kLitLevel && brightest < 255) litMask |= 1 << i;
    }
    for (int i = 0; i < n; ++i) shared.lit += (litMask >> i) & 1;
    if (shared.lit == 0 && !c.scope.unlit) return;
    if (shared.lit < 3) {
        // Nothing to fit: the values of no trust (shadow and background, most of a picture).
        shared.residual = 1.0;
        shared.sensitivity = 1.0;
        shared.greySensitivity = HUGE_VAL;
        shared.spread = kHalfPi;
        shared.fitAngle = kHalfPi;
        for (int k = 0; k < mapCount; ++k) {
            PixelEvidence& e = *evidence[k];
            e = shared;
            // Nothing lit says nothing about the shape either (the background).
            if (e.lit > 0) AddShapeEvidence(c, maps[k], x, y, e);
        }
        return;
    }

    // The least-squares normal of the lit measurements and what it leaves unexplained.
    Vec3 fitted;
    const bool fittedOk = FitNormal(c.lights, grey, n, litMask, fitted);
    shared.fitResidual = 1.0;
    if (fittedOk && Norm(fitted) > 0.0) {
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            if (litMask & (1 << i)) {
                const double d = grey[i] - Dot(c.lights[i], fitted);
                sum += d * d;
            }
        shared.fitResidual = std::sqrt(sum / shared.lit) / Norm(fitted);
    }

    // The triple normals of the lit measurements and their lengths.
    Vec3 tripleNormals[kMaxLights * kMaxLights * kMaxLights / 6 + 1];
    double tripleLengths[kMaxLights * kMaxLights * kMaxLights / 6 + 1];
    int formed = 0;
    for (const TripleSolve& t : c.triples) {
        if ((t.mask & litMask) != t.mask) continue;
        int members[3], m = 0;
        for (int i = 0; i < n; ++i)
            if (t.mask & (1 << i)) members[m++] = i;
        Vec3& b = tripleNormals[formed];
        for (int r = 0; r < 3; ++r)
            b[r] = t.inverse.row[r][0] * grey[members[0]] + t.inverse.row[r][1] * grey[members[1]] +
                   t.inverse.row[r][2] * grey[members[2]];
        const double length = Norm(b);
        if (!(length > view.m_epsilon)) continue;
        tripleLengths[formed++] = length;
    }

    for (int k = 0; k < mapCount; ++k) {
        const MapContext& map = maps[k];
        PixelEvidence& e = *evidence[k];
        e = shared;
        AddShapeEvidence(c, map, x, y, e);
        const Vec3& normal = (*map.normals)[x][y];

        // Albedo and residual of the Lambertian model with this normal.
        double signedResidual[kMaxLights];
        const double albedo = FitResidual(c, x, y, normal, signedResidual);
        e.albedo = albedo;
        if (albedo > 0.0) {
            double sum = 0.0;
            int count = 0;
            for (int i = 0; i < n; ++i)
                if (unsaturatedMask & (1 << i)) {
                    sum += signedResidual[i] * signedResidual[i];
                    ++count;
                }
            e.greyResidual = std::sqrt(sum / count);
            e.residual = e.greyResidual / albedo;
            // The part of the residual that the next pixel shares: noise differs from pixel to
            // pixel, a surface or camera that departs from the model does not.
            if (x + 1 < view.m_width) {
                double next[kMaxLights];
                const double nextAlbedo = FitResidual(c, x + 1, y, (*map.normals)[x + 1][y], next);
                if (nextAlbedo > 0.0) {
                    double sum2 = 0.0;
                    for (int i = 0; i < n; ++i)
                        if (unsaturatedMask & (1 << i)) sum2 += signedResidual[i] * next[i];
                    e.sharedResidual = sum2 / count / (albedo * nextAlbedo);
                }
            }
        } else {
            e.residual = 1.0;
        }

        // Sensitivity to noise of the lights the normal rests on.
        if (c.scope.sensitivity) {
            double inverseNorm = HUGE_VAL;
            if (map.which == NormalSet::Estimated) {
                int chosen[3];
                if (SelectMedianTriple(samples, c.setup, chosen) == PixelOutcome::Done) {
                    LightInverse inverse;
                    if (InvertLightTriple(c.lights[chosen[0]], c.lights[chosen[1]],
                                          c.lights[chosen[2]], view.m_epsilon, inverse))
                        inverseNorm = FrobeniusNorm(inverse);
                }
            } else {
                inverseNorm = PseudoInverseNorm(c.lights, n, litMask);
            }
            e.sensitivity = albedo > 0.0 ? std::min(1.0, inverseNorm / albedo) : 1.0;
            e.greySensitivity = albedo > 0.0 ? inverseNorm / albedo : HUGE_VAL;
        } else {
            e.sensitivity = 0.0;
            e.greySensitivity = 0.0;
        }

        e.fitAngle = fittedOk ? Angle(fitted, normal) : kHalfPi;

        // Spread of the triple normals of the lit measurements around this normal.
        if (formed == 0) {
            e.spread = kHalfPi;
        } else {
            double cosines[kMaxLights * kMaxLights * kMaxLights / 6 + 1];
            const double normalLength = Norm(normal);
            for (int t = 0; t < formed; ++t)
                cosines[t] = tripleLengths[t] > 0.0 && normalLength > 0.0
                                 ? std::clamp(Dot(tripleNormals[t], normal) /
                                                  (tripleLengths[t] * normalLength),
                                              -1.0, 1.0)
                                 : 0.0;
            // The median angle is the arc cosine of the median cosine taken from the top: one
            // arc cosine instead of one per triple.
            std::nth_element(cosines, cosines + formed / 2, cosines + formed,
                             std::greater<double>());
            e.spread = std::acos(cosines[formed / 2]);
        }
    }
}

// For a pixel with two lit measurements: the angle between its normal and the unit normal n
// that explains them with the set's albedo ρ (l_i · n = g_i / ρ for both) and lies on the dark
// side of the other lights. The estimate rests on a dark measurement, which puts it on the edge
// of that light's shadow; this is how far into the shadow the surface turns.
double ShadowAngle(const Context& c, const Vec3Map& normals, int x, int y, double setAlbedo) {
    int lit[2], m = 0;
    double g[2];
    for (int i = 0; i < c.n && m < 2; ++i) {
        const PixelTriple& s = c.view->m_images[static_cast<std::size_t>(i)][x][y];
        const int brightest = std::max({s[0], s[1], s[2]});
        if (brightest >= kLitLevel && brightest < 255) {
            lit[m] = i;
            g[m++] = (static_cast<double>(s[0]) + s[1] + s[2]) / setAlbedo;
        }
    }
    if (m < 2) return kHalfPi;
    const Vec3& a = c.lights[lit[0]];
    const Vec3& b = c.lights[lit[1]];
    const double aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b);
    const double det = aa * bb - ab * ab;
    if (!(det > 1e-12)) return kHalfPi;
    const double alpha = (g[0] * bb - g[1] * ab) / det;
    const double beta = (g[1] * aa - g[0] * ab) / det;
    Vec3 inPlane, across;
    for (int r = 0; r < 3; ++r) inPlane[r] = alpha * a[r] + beta * b[r];
    across[0] = a[1] * b[2] - a[2] * b[1];
    across[1] = a[2] * b[0] - a[0] * b[2];
    across[2] = a[0] * b[1] - a[1] * b[0];
    const double gamma =
        std::sqrt(std::max(0.0, 1.0 - Dot(inPlane, inPlane)) / Dot(across, across));
    // Of the two solutions, the one the dark lights see least.
    double best = HUGE_VAL;
    Vec3 chosen;
    for (const double sign : {1.0, -1.0}) {
        Vec3 n;
        for (int r = 0; r < 3; ++r) n[r] = inPlane[r] + sign * gamma * across[r];
        double seen = n[2] < 0.0 ? 1.0 : 0.0;
        for (int i = 0; i < c.n; ++i)
            if (i != lit[0] && i != lit[1]) seen = std::max(seen, Dot(c.lights[i], n));
        if (seen < best) {
            best = seen;
            chosen = n;
        }
    }
    return Angle(chosen, normals[x][y]);
}

// What the whole set shows, the same for every pixel.
struct SetEvidence {
    double residual = 0.0;
    double albedo = 0.0;
    double noise = 0.0;
    double shared = 0.0;
};

// The means of the residual and of the spread over the pixels with three or more lit
// measurements in the (2 kLocalRadius + 1)² square around each pixel, from running sums: what
// varies slowly (a surface that departs from the model, the refinement's smoothing) stands out
// from the noise of single pixels. With the set's evidence and the depth of the shadows, in one
// pass over the pixels.
constexpr int kLocalRadius = 2;
constexpr int kWideRadius = 8;

void FinishEvidence(const Context& c, const MapContext& map, const SetEvidence& set,
                    std::span<PixelEvidence> evidence, int width, int height, int threads) {
    const std::size_t w1 = static_cast<std::size_t>(width) + 1;
    const std::size_t entries = w1 * (static_cast<std::size_t>(height) + 1);
    // Uninitialised: every entry is written below, each row by the thread that sums it first.
    std::unique_ptr<double[]> residual = std::make_unique_for_overwrite<double[]>(entries),
                              spread = std::make_unique_for_overwrite<double[]>(entries),
                              count = std::make_unique_for_overwrite<double[]>(entries),
                              neighbour = std::make_unique_for_overwrite<double[]>(entries);
    // Each table is summed in its one order; the four are independent of each other.
    struct Table {
        double* sums;
        double PixelEvidence::*value;  // nullptr: the count
    };
    const Table tables[4] = {{residual.get(), &PixelEvidence::residual},
                             {spread.get(), &PixelEvidence::spread},
                             {count.get(), nullptr},
                             {neighbour.get(), &PixelEvidence::neighbour}};
    // Each pixel's values first, on the threads, with the zero row and column before them;
    // then each table's running sums in place.
    ParallelForDynamic(-1, height, threads, [&](int y, int) {
        for (const Table& t : tables) t.sums[(y + 1) * w1] = 0.0;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (y + 1) * w1 + x + 1;
            if (y < 0) {
                for (const Table& t : tables) t.sums[at] = 0.0;
                continue;
            }
            const PixelEvidence& e = evidence[static_cast<std::size_t>(y) * width + x];
            for (const Table& t : tables) t.sums[at] = e.lit < 3 ? 0.0 : t.value ? e.*t.value : 1.0;
        }
    });
    ParallelFor(0, 4, threads, [&](int t) {
        double* sums = tables[t].sums;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t at = (y + 1) * w1 + x + 1;
                sums[at] = sums[at] + sums[at - 1] + sums[at - w1] - sums[at - w1 - 1];
            }
    });
    const auto box = [&](const double* sums, int x0, int y0, int x1, int y1) {
        return sums[y1 * w1 + x1] - sums[y0 * w1 + x1] - sums[y1 * w1 + x0] + sums[y0 * w1 + x0];
    };
    // Rows are taken one at a time by whichever thread is free: the object, whose shadowed
    // pixels cost the most, often fills only a few of them.
    ParallelForDynamic(0, height, threads, [&](int y, int) {
        for (int x = 0; x < width; ++x) {
            const int x0 = std::max(0, x - kLocalRadius), y0 = std::max(0, y - kLocalRadius);
            const int x1 = std::min(width, x + kLocalRadius + 1),
                      y1 = std::min(height, y + kLocalRadius + 1);
            PixelEvidence& e = evidence[static_cast<std::size_t>(y) * width + x];
            if (e.lit == 0 && !c.scope.unlit) continue;
            const double n = box(count.get(), x0, y0, x1, y1);
            e.localResidual = n > 0.0 ? box(residual.get(), x0, y0, x1, y1) / n : 1.0;
            e.localSpread = n > 0.0 ? box(spread.get(), x0, y0, x1, y1) / n : kHalfPi;
            e.localNeighbour = n > 0.0 ? box(neighbour.get(), x0, y0, x1, y1) / n : 0.0;
            const int u0 = std::max(0, x - kWideRadius), v0 = std::max(0, y - kWideRadius);
            const int u1 = std::min(width, x + kWideRadius + 1),
                      v1 = std::min(height, y + kWideRadius + 1);
            const double wn = box(count.get(), u0, v0, u1, v1);
            e.wideResidual = wn > 0.0 ? box(residual.get(), u0, v0, u1, v1) / wn : 1.0;
            e.setResidual = set.residual;
            e.setAlbedo = set.albedo;
            e.setNoise = set.noise;
            e.setSharedResidual = set.shared;
            if (e.lit == 2 && set.albedo > 0.0)
                e.shadowAngle = ShadowAngle(c, *map.normals, x, y, set.albedo);
        }
    });
}

// The set's evidence of one map from its pixels' own; false when no pixel has three lit
// measurements.
bool SetEvidenceOf(const Context& c, std::span<const PixelEvidence> evidence, int threads,
                   SetEvidence& set) {
    // Over the fully lit pixels, where shadows cannot add to the residual; over every pixel
    // with three lit measurements when no pixel is fully lit. Bands of pixels are counted, then
    // copied into place on the threads: a median does not depend on the order of its values.
    constexpr int kBands = 64;
    const auto bandRange = [&](int b) {
        return std::pair{evidence.size() * b / kBands, evidence.size() * (b + 1) / kBands};
    };
    std::size_t counts[kBands][2] = {};  // [band][fully lit, three or more]
    ParallelForDynamic(0, kBands, threads, [&](int b, int) {
        const auto [from, to] = bandRange(b);
        for (std::size_t i = from; i < to; ++i)
            if (evidence[i].lit >= 3) ++counts[b][evidence[i].lit == c.n ? 0 : 1];
    });
    bool anyFull = false;
    for (const auto& band : counts) anyFull |= band[0] > 0;
    std::size_t offsets[kBands + 1] = {};
    for (int b = 0; b < kBands; ++b)
        offsets[b + 1] = offsets[b] + counts[b][0] + (anyFull ? 0 : counts[b][1]);
    // Uninitialised: the threads that fill the values touch their pages first.
    const std::size_t total = offsets[kBands];
    std::unique_ptr<double[]> values[4];  // residual, albedo, grey residual, shared residual
    for (auto& v : values) v = std::make_unique_for_overwrite<double[]>(total);
    ParallelForDynamic(0, kBands, threads, [&](int b, int) {
        const auto [from, to] = bandRange(b);
        // The fully lit pixels of each band before its others, as the values were always taken.
        std::size_t at[2] = {offsets[b], offsets[b] + counts[b][0]};
        for (std::size_t i = from; i < to; ++i) {
            const PixelEvidence& e = evidence[i];
            if (e.lit < 3) continue;
            const int kind = e.lit == c.n ? 0 : 1;
            if (anyFull && kind == 1) continue;
            const std::size_t k = at[kind]++;
            values[0][k] = e.residual;
            values[1][k] = e.albedo;
            values[2][k] = e.greyResidual;
            values[3][k] = e.sharedResidual;
        }
    });
    if (total == 0) return false;
    double medians[4];
    ParallelFor(0, 4, threads, [&](int q) {
        double* v = values[q].get();
        std::nth_element(v, v + total / 2, v + total);
        medians[q] = v[total / 2];
    });
    set.residual = medians[0];
    set.albedo = medians[1];
    // Three of n measurements fix the normal, so the residual holds n − 3 of their n noises.
    set.noise = c.n > 3 ? medians[2] * std::sqrt(c.n / (c.n - 3.0)) : 0.0;
    set.shared = std::sqrt(std::max(0.0, medians[3]));
    return true;
}

}  // namespace

EvidenceMaps GatherEvidenceMaps(const CTevraView& view, bool estimated, bool updated,
                                EvidenceScope scope, int threads) {
    const int width = view.m_width;
    const int height = view.m_height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    Context c;
    c.view = &view;
    c.n = std::clamp(view.m_pairCount, 0,
                     std::min(kMaxLights, static_cast<int>(std::min(view.m_images.size(),
                                                                    view.m_lights.size()))));
    c.lights = view.m_lights.data();
    c.scope = scope;
    c.setup.n = c.n;
    c.setup.first = MedianTripleFirst(c.n);
    c.setup.epsilon = view.m_epsilon;
    c.setup.lights = c.lights;
    for (int i = 0; i < c.n; ++i)
        for (int j = i + 1; j < c.n; ++j)
            for (int k = j + 1; k < c.n; ++k) {
                TripleSolve t;
                t.mask = (1 << i) | (1 << j) | (1 << k);
                if (InvertLightTriple(c.lights[i], c.lights[j], c.lights[k], view.m_epsilon,
                                      t.inverse))
                    c.triples.push_back(t);
            }
    EvidenceMaps result;
    MapContext maps[2];
    EvidenceBlock* outputs[2];
    int mapCount = 0;
    if (estimated) {
        maps[mapCount] = {&view.m_normal, NormalSet::Estimated};
        outputs[mapCount++] = &result.estimated;
    }
    if (updated) {
        maps[mapCount] = {&view.m_normalNew, NormalSet::Updated};
        outputs[mapCount++] = &result.updated;
    }
    for (int k = 0; k < mapCount; ++k) *outputs[k] = EvidenceBlock(pixels);
    const int workers = ResolveThreadCount(threads);
    // Bands of columns are taken by whichever thread is free: the background costs almost
    // nothing, so fixed shares would leave most threads idle beside those of the object.
    constexpr int kBand = 4;
    ParallelForDynamic(0, (width + kBand - 1) / kBand, workers, [&](int band, int) {
        for (int x = band * kBand; x < std::min(width, band * kBand + kBand); ++x)
            for (int y = 0; y < height; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                PixelEvidence* evidence[2] = {};
                for (int k = 0; k < mapCount; ++k) evidence[k] = outputs[k]->data() + at;
                PixelAt(c, maps, mapCount, x, y, evidence);
            }
    });
    // The set's evidence of each map, then the evidence around each pixel.
    for (int k = 0; k < mapCount; ++k) {
        SetEvidence set;
        if (SetEvidenceOf(c, {outputs[k]->data(), pixels}, workers, set))
            FinishEvidence(c, maps[k], set, {outputs[k]->data(), pixels}, width, height, workers);
    }
    return result;
}

EvidenceBlock::EvidenceBlock(std::size_t count) : m_size(count) {
    if (count == 0) return;
    if (count > SIZE_MAX / sizeof(PixelEvidence)) throw std::bad_alloc();
    m_bytes = count * sizeof(PixelEvidence);
    void* block =
        ::mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    m_data = static_cast<PixelEvidence*>(block);
}

EvidenceBlock::~EvidenceBlock() {
    if (!m_data) return;
    GiveBackPages(m_data, m_bytes);
    ::munmap(m_data, m_bytes);
}

EvidenceBlock::EvidenceBlock(EvidenceBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_bytes(std::exchange(other.m_bytes, 0)) {}

EvidenceBlock& EvidenceBlock::operator=(EvidenceBlock&& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_bytes, other.m_bytes);
    return *this;
}

std::vector<PixelEvidence> GatherEvidence(const CTevraView& view, NormalSet which, int threads) {
    const EvidenceMaps maps = GatherEvidenceMaps(
        view, which == NormalSet::Estimated, which == NormalSet::Updated, EvidenceScope{}, threads);
    const EvidenceBlock& block = which == NormalSet::Estimated ? maps.estimated : maps.updated;
    return {block.data(), block.data() + block.size()};
}

}  // namespace tevra
