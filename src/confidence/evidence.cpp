#include "confidence/evidence.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

#include "basics/page_release.h"
#include "basics/parallel.h"

namespace tevra {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// The angle between a and b; a right angle when either is zero or not a number.
double Angle(const Vec3& a, const Vec3& b) {
    const double la = Norm(a);
    const double lb = Norm(b);
    if (!(la > 0.0) || !(lb > 0.0) || !(la < HUGE_VAL) || !(lb < HUGE_VAL)) return kHalfPi;
    const double c = Dot(a, b) / (la * lb);
    return std::isnan(c) ? kHalfPi : std::acos(std::clamp(c, -1.0, 1.0));
}

// The least-squares solve over the lights marked in use: b of min Σ (l_i · b − g_i)² and the
// inverse of LᵀL; false when the lights do not fix b.
bool SolveLeastSquares(std::span<const Vec3> lights, std::span<const double> grey,
                       std::span<const std::uint8_t> use, Vec3& b, double inverse[3][3]) {
    double a[3][3] = {};
    double r[3] = {};
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (!use[i]) continue;
        const Vec3& l = lights[i];
        for (int p = 0; p < 3; ++p) {
            r[p] += l[p] * grey[i];
            for (int q = 0; q < 3; ++q) a[p][q] += l[p] * l[q];
        }
    }
    double adj[3][3];
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) {
            const int p1 = (q + 1) % 3, p2 = (q + 2) % 3, q1 = (p + 1) % 3, q2 = (p + 2) % 3;
            adj[p][q] = a[p1][q1] * a[p2][q2] - a[p1][q2] * a[p2][q1];
        }
    const double det = a[0][0] * adj[0][0] + a[0][1] * adj[1][0] + a[0][2] * adj[2][0];
    const double scale = (a[0][0] + a[1][1] + a[2][2]) / 3.0;
    // Lights too close to a plane (or not numbers) fix no normal.
    if (!(det > 1e-9 * scale * scale * scale) || !(det < HUGE_VAL)) return false;
    for (int p = 0; p < 3; ++p) {
        b[p] = 0.0;
        for (int q = 0; q < 3; ++q) {
            inverse[p][q] = adj[p][q] / det;
            b[p] += inverse[p][q] * r[q];
        }
    }
    return std::isfinite(b[0]) && std::isfinite(b[1]) && std::isfinite(b[2]);
}

}  // namespace

void FitMeasurements(std::span<const Vec3> lights, std::span<const double> grey,
                     std::span<const Reading> readings, double noise, std::span<std::uint8_t> use,
                     PixelEvidence& e) {
    const std::size_t n = lights.size();
    e.measurements = static_cast<int>(n);
    e.lit = e.saturated = e.highlights = e.shadows = e.used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        use[i] = readings[i] == Reading::Lit;
        e.lit += readings[i] == Reading::Lit;
        e.saturated += readings[i] == Reading::Saturated;
    }
    e.used = e.lit;
    e.fitted = Vec3{};
    e.residualSquares = 0.0;
    e.conditioning = HUGE_VAL;
    if (e.lit < 3) return;
    Vec3 b;
    double inverse[3][3];
    if (!SolveLeastSquares(lights, grey, use, b, inverse)) return;
    // Highlights one at a time, the furthest above the fit first, while three remain.
    while (noise > 0.0 && e.used > 3) {
        std::size_t worst = n;
        double worstExcess = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!use[i]) continue;
            const double shading = Dot(lights[i], b);
            const double excess =
                grey[i] - shading -
                (kOutlierNoises * noise + kHighlightShare * std::max(0.0, shading));
            if (excess > worstExcess) {
                worstExcess = excess;
                worst = i;
            }
        }
        if (worst == n) break;
        use[worst] = 0;
        Vec3 without;
        double inverseWithout[3][3];
        if (!SolveLeastSquares(lights, grey, use, without, inverseWithout)) {
            use[worst] = 1;  // the rest would not fix a normal: keep it
            break;
        }
        b = without;
        std::copy(&inverseWithout[0][0], &inverseWithout[0][0] + 9, &inverse[0][0]);
        --e.used;
        ++e.highlights;
    }
    const double length = Norm(b);
    if (!(length > 0.0)) return;
    e.fitted = b;
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double shading = Dot(lights[i], b);
        if (use[i]) {
            const double d = grey[i] - shading;
            squares += d * d;
        } else if (readings[i] == Reading::Dark &&
                   shading > 3.0 * kLitLevel * 2.0 + kOutlierNoises * noise) {
            ++e.shadows;
        }
    }
    e.residualSquares = squares;
    // The variance across b: the trace of the inverse less its part along b.
    Vec3 unit;
    for (int p = 0; p < 3; ++p) unit[p] = b[p] / length;
    double along = 0.0;
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) along += unit[p] * inverse[p][q] * unit[q];
    const double across = inverse[0][0] + inverse[1][1] + inverse[2][2] - along;
    e.conditioning = std::max(0.0, across) / (length * length);
    if (std::isnan(e.conditioning)) e.conditioning = HUGE_VAL;
    // The same for errors that scale with each measurement's shading (a lamp's brightness, a
    // surface that departs from the model) and with its turn (a lamp placed wrong): the variance
    // of A⁻¹ Lᵀ δ for independent δ_i of size (l_i · b) and of size |l_i × b| (a turn about
    // both axes across l_i), across b, over |b|².
    double scaled[3][3] = {}, turned[3][3] = {};
    for (std::size_t i = 0; i < n; ++i) {
        if (!use[i]) continue;
        const Vec3& l = lights[i];
        const double shading = Dot(l, b);
        const double sideways = std::max(0.0, Dot(l, l) * length * length - shading * shading);
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                scaled[p][q] += shading * shading * l[p] * l[q];
                turned[p][q] += sideways * l[p] * l[q];
            }
    }
    const auto acrossOf = [&](const double m[3][3]) {
        // C = A⁻¹ M A⁻¹; its trace less its part along the unit normal.
        double c[3][3];
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                double sum = 0.0;
                for (int r = 0; r < 3; ++r)
                    for (int t = 0; t < 3; ++t) sum += inverse[p][r] * m[r][t] * inverse[t][q];
                c[p][q] = sum;
            }
        double cAlong = 0.0;
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) cAlong += unit[p] * c[p][q] * unit[q];
        const double v = std::max(0.0, c[0][0] + c[1][1] + c[2][2] - cAlong) / (length * length);
        return std::isfinite(v) ? v : HUGE_VAL;
    };
    e.scaledConditioning = acrossOf(scaled);
    e.turnedConditioning = acrossOf(turned);
}

namespace {

// The measurements of every pixel as the fit reads them, and the estimate.
struct Context {
    const Measurements* measurements = nullptr;
    const Vec3Map* estimate = nullptr;
    std::span<const Vec3> lights;
    int width = 0;
    int height = 0;
};

// The grey levels, readings and use flags of one pixel's fit.
struct Buffers {
    std::vector<double> grey;
    std::vector<Reading> readings;
    std::vector<std::uint8_t> use;
    explicit Buffers(std::size_t n) : grey(n), readings(n), use(n) {}
};

// A thread's scratch: one pixel's buffers and its neighbour's.
struct Scratch {
    Buffers pixel, next;
    explicit Scratch(std::size_t n) : pixel(n), next(n) {}
};

void FitPixel(const Context& c, int x, int y, double noise, Buffers& s, PixelEvidence& e) {
    c.measurements->read(x, y, s.grey, s.readings);
    FitMeasurements(c.lights, s.grey, s.readings, noise, s.use, e);
}

// Bands of columns are taken by whichever thread is free: the background costs almost nothing,
// so fixed shares would leave most threads idle beside those of the object.
constexpr int kBand = 4;

template <class Body>
void ForEachPixel(const Context& c, int threads, const Body& body) {
    ParallelForDynamic(0, (c.width + kBand - 1) / kBand, threads, [&](int band, int) {
        Scratch scratch(c.lights.size());
        for (int x = band * kBand; x < std::min(c.width, band * kBand + kBand); ++x)
            for (int y = 0; y < c.height; ++y) body(x, y, scratch);
    });
}

// The median of values, and of a chi-square of `freedom` degrees over its mean (Wilson–Hilferty):
// the variance that a median of such residual variances stands for.
double VarianceFromMedian(std::vector<double>& values, std::vector<int>& freedom) {
    if (values.empty()) return 0.0;
    const auto middle = [](auto& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const double median = middle(values);
    const double k = middle(freedom);
    return median / std::pow(1.0 - 2.0 / (9.0 * k), 3.0);
}

// The noise of one grey measurement over the set, from the differences between the residuals of
// pixels side by side (each fitted with all its lit measurements): a highlight, a surface that
// departs from the model or a light placed wrong changes little from one pixel to the next, the
// noise all of it. 0 when no two such pixels have four lit measurements.
double SetNoise(const Context& c, int threads) {
    const std::size_t pixels = static_cast<std::size_t>(c.width) * c.height;
    std::vector<double> variance(pixels, -1.0);
    std::vector<int> freedom(pixels, 0);
    ForEachPixel(c, threads, [&](int x, int y, Scratch& s) {
        if (x + 1 >= c.width) return;
        PixelEvidence e;
        FitPixel(c, x, y, 0.0, s.pixel, e);
        if (e.used < 4 || !(e.conditioning < HUGE_VAL)) return;
        PixelEvidence next;
        FitPixel(c, x + 1, y, 0.0, s.next, next);
        if (next.used < 4 || !(next.conditioning < HUGE_VAL)) return;
        double sum = 0.0;
        int count = 0;
        const Buffers &a = s.pixel, &b = s.next;
        for (std::size_t i = 0; i < c.lights.size(); ++i) {
            if (!a.use[i] || !b.use[i]) continue;
            const double d = (a.grey[i] - Dot(c.lights[i], e.fitted)) -
                             (b.grey[i] - Dot(c.lights[i], next.fitted));
            sum += d * d;
            ++count;
        }
        if (count < 4) return;
        // A least-squares residual keeps (n − 3) / n of the noise's variance.
        const std::size_t at = static_cast<std::size_t>(y) * c.width + x;
        variance[at] = sum / (2.0 * count) * e.used / (e.used - 3.0);
        freedom[at] = count - 3;
    });
    std::vector<double> values;
    std::vector<int> degrees;
    for (std::size_t i = 0; i < pixels; ++i)
        if (variance[i] >= 0.0) {
            values.push_back(variance[i]);
            degrees.push_back(freedom[i]);
        }
    return std::sqrt(VarianceFromMedian(values, degrees));
}

// The residual of one grey measurement over the set: the median residual variance of the
// pixels with more than three used measurements (0 when none has).
double SetResidual(std::span<const PixelEvidence> records) {
    std::vector<double> values;
    std::vector<int> degrees;
    for (const PixelEvidence& e : records)
        if (e.lit > 0 && e.used > 3 && e.conditioning < HUGE_VAL) {
            values.push_back(e.residualSquares / (e.used - 3));
            degrees.push_back(e.used - 3);
        }
    return std::sqrt(VarianceFromMedian(values, degrees));
}

// The median albedo (|b|) of the pixels whose measurements are all lit and used, or of every
// pixel with a fit when none is; 0 when no pixel has one.
double SetAlbedo(std::span<const PixelEvidence> records) {
    std::vector<double> full, any;
    for (const PixelEvidence& e : records) {
        if (e.lit == 0 || !(e.conditioning < HUGE_VAL)) continue;
        (e.used == e.measurements ? full : any).push_back(Norm(e.fitted));
    }
    std::vector<double>& values = full.empty() ? any : full;
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// For a pixel with two lit measurements: the angle between normal and the unit normal m that
// explains them with albedo ρ (l_i · m = g_i / ρ for both) and that the other lights see least.
double ShadowAngle(std::span<const Vec3> lights, const Buffers& s, double albedo,
                   const Vec3& normal) {
    std::size_t lit[2];
    int m = 0;
    for (std::size_t i = 0; i < lights.size() && m < 2; ++i)
        if (s.readings[i] == Reading::Lit) lit[m++] = i;
    if (m < 2) return kHalfPi;
    const Vec3& a = lights[lit[0]];
    const Vec3& b = lights[lit[1]];
    const double ga = s.grey[lit[0]] / albedo, gb = s.grey[lit[1]] / albedo;
    const double aa = Dot(a, a), ab = Dot(a, b), bb = Dot(b, b);
    const double det = aa * bb - ab * ab;
    if (!(det > 1e-12) || !(det < HUGE_VAL)) return kHalfPi;
    const double alpha = (ga * bb - gb * ab) / det;
    const double beta = (gb * aa - ga * ab) / det;
    Vec3 inPlane;
    for (int r = 0; r < 3; ++r) inPlane[r] = alpha * a[r] + beta * b[r];
    const Vec3 across = Cross(a, b);
    const double gamma =
        std::sqrt(std::max(0.0, 1.0 - Dot(inPlane, inPlane)) / Dot(across, across));
    double best = HUGE_VAL;
    Vec3 chosen;
    for (const double sign : {1.0, -1.0}) {
        Vec3 candidate;
        for (int r = 0; r < 3; ++r) candidate[r] = inPlane[r] + sign * gamma * across[r];
        double seen = candidate[2] < 0.0 ? 1.0 : 0.0;
        for (std::size_t i = 0; i < lights.size(); ++i)
            if (i != lit[0] && i != lit[1]) seen = std::max(seen, Dot(lights[i], candidate));
        if (seen < best) {
            best = seen;
            chosen = candidate;
        }
    }
    return Angle(chosen, normal);
}

// One normal map being judged.
struct MapContext {
    const Vec3Map* normals = nullptr;
    NormalSet which = NormalSet::Estimated;
    PixelEvidence* records = nullptr;
};

// How far the estimate at (x, y) turns from its neighbours, free of the surface's curvature:
// |¾ n − m₁ + ¼ m₂| with m₁ the mean of the four neighbours one pixel away and m₂ of the four two
// pixels away along the axes (on a smooth surface their quadratic terms cancel, and what is left
// is the estimate's own error and its neighbours'); with fewer fits around, the angle to m₁.
double EstimateTurn(const Context& c, const MapContext& map, int x, int y) {
    const Vec3Map& estimate = *c.estimate;
    const auto fitted = [&](int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= c.width || ny >= c.height) return false;
        const PixelEvidence& other = map.records[static_cast<std::size_t>(ny) * c.width + nx];
        return other.lit > 0 && other.conditioning < HUGE_VAL;
    };
    constexpr int kStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    Vec3 near, far;
    int nearCount = 0, farCount = 0;
    for (const auto& d : kStep) {
        if (fitted(x + d[0], y + d[1])) {
            for (int r = 0; r < 3; ++r) near[r] += estimate[x + d[0]][y + d[1]][r];
            ++nearCount;
        }
        if (fitted(x + 2 * d[0], y + 2 * d[1])) {
            for (int r = 0; r < 3; ++r) far[r] += estimate[x + 2 * d[0]][y + 2 * d[1]][r];
            ++farCount;
        }
    }
    const Vec3& n = estimate[x][y];
    if (nearCount == 4 && farCount == 4) {
        Vec3 u;
        for (int r = 0; r < 3; ++r) u[r] = 0.75 * n[r] - near[r] / 4.0 + far[r] / 16.0;
        const double length = Norm(u);
        return std::isfinite(length) ? std::min(length, kHalfPi) : kHalfPi;
    }
    return nearCount > 0 ? Angle(n, near) : 0.0;
}

// The agreement of (x, y)'s normal with its neighbours, from the fits of all pixels.
void AddNeighbours(const Context& c, const MapContext& map, int x, int y, double setResidual,
                   double setAlbedo) {
    PixelEvidence& e = map.records[static_cast<std::size_t>(y) * c.width + x];
    e.setResidual = setResidual;
    e.setAlbedo = setAlbedo;
    const Vec3& normal = (*map.normals)[x][y];
    const auto record = [&](int nx, int ny) -> const PixelEvidence& {
        return map.records[static_cast<std::size_t>(ny) * c.width + nx];
    };
    double squares = 0.0;
    int count = 0;
    double most = 0.0;
    Vec3 mean;
    for (int ny = std::max(0, y - 1); ny <= std::min(c.height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(c.width - 1, x + 1); ++nx) {
            if (nx == x && ny == y) continue;
            const PixelEvidence& other = record(nx, ny);
            if (other.lit == 0) continue;
            const double angle = Angle(normal, (*map.normals)[nx][ny]);
            most = std::max(most, angle);
            if ((nx == x || ny == y) && other.conditioning < HUGE_VAL) {
                squares += angle * angle;
                ++count;
                for (int r = 0; r < 3; ++r) mean[r] += (*map.normals)[nx][ny][r];
            }
        }
    e.neighbours = count;
    e.neighbour = count > 0 ? std::sqrt(squares / count) : 0.0;
    e.neighbourMean = count > 0 ? Angle(normal, mean) : 0.0;
    e.estimateTurn = EstimateTurn(c, map, x, y);
    int around = 0, unfitted = 0;
    for (int ny = std::max(0, y - 2); ny <= std::min(c.height - 1, y + 2); ++ny)
        for (int nx = std::max(0, x - 2); nx <= std::min(c.width - 1, x + 2); ++nx) {
            if (nx == x && ny == y) continue;
            ++around;
            unfitted += !(record(nx, ny).conditioning < HUGE_VAL) || record(nx, ny).lit == 0;
        }
    e.unfitted = around > 0 ? static_cast<double>(unfitted) / around : 1.0;
    e.neighbourMost = most;
}

}  // namespace

Measurements FloatMeasurements(int width, int height, std::span<const Vec3> lights,
                               const float* values, const std::vector<std::uint8_t>& inside) {
    Measurements m;
    m.width = width;
    m.height = height;
    m.lights = lights;
    m.read = [width, lights, values, &inside](int x, int y, std::span<double> grey,
                                              std::span<Reading> readings) {
        const std::size_t pixel = static_cast<std::size_t>(y) * width + x;
        const bool in = inside.empty() || inside[pixel] != 0;
        const float* v = values + pixel * lights.size() * 3;
        for (std::size_t i = 0; i < lights.size(); ++i, v += 3) {
            grey[i] = static_cast<double>(v[0]) + v[1] + v[2];
            readings[i] =
                in && std::max({v[0], v[1], v[2]}) >= kLitLevel ? Reading::Lit : Reading::Dark;
        }
    };
    return m;
}

EvidenceMaps GatherEvidenceMaps(const Measurements& measurements, const Vec3Map& estimate,
                                const Vec3Map& refined, bool estimated, bool updated, int threads) {
    Context c;
    c.measurements = &measurements;
    c.estimate = &estimate;
    c.lights = measurements.lights;
    c.width = measurements.width;
    c.height = measurements.height;
    const std::size_t pixels = static_cast<std::size_t>(c.width) * c.height;
    const int workers = ResolveThreadCount(threads);

    EvidenceMaps result;
    MapContext maps[2];
    int mapCount = 0;
    if (estimated) {
        result.estimated = EvidenceBlock(pixels);
        maps[mapCount++] = {&estimate, NormalSet::Estimated, result.estimated.data()};
    }
    if (updated) {
        result.updated = EvidenceBlock(pixels);
        maps[mapCount++] = {&refined, NormalSet::Updated, result.updated.data()};
    }
    if (mapCount == 0 || pixels == 0) return result;

    const double noise = SetNoise(c, workers);
    ForEachPixel(c, workers, [&](int x, int y, Scratch& s) {
        PixelEvidence shared;
        FitPixel(c, x, y, noise, s.pixel, shared);
        // Records of pixels with no lit measurement stay all zero: the model reads only their
        // lit count (most of a picture is often background).
        if (shared.lit == 0) return;
        shared.setNoise = noise;
        for (int k = 0; k < mapCount; ++k) {
            PixelEvidence& e = maps[k].records[static_cast<std::size_t>(y) * c.width + x];
            e = shared;
            const Vec3& normal = (*maps[k].normals)[x][y];
            e.fitAngle = shared.conditioning < HUGE_VAL ? Angle(normal, shared.fitted) : kHalfPi;
            e.move =
                maps[k].which == NormalSet::Updated ? Angle((*c.estimate)[x][y], normal) : -1.0;
        }
    });
    // Both maps share the measurements' fits, so the set's residual of the first holds for both.
    const double setResidual = SetResidual({maps[0].records, pixels});
    const double setAlbedo = SetAlbedo({maps[0].records, pixels});
    for (int k = 0; k < mapCount; ++k)
        ForEachPixel(c, workers, [&](int x, int y, Scratch& s) {
            PixelEvidence& e = maps[k].records[static_cast<std::size_t>(y) * c.width + x];
            if (e.lit == 0) return;
            AddNeighbours(c, maps[k], x, y, setResidual, setAlbedo);
            if (e.lit == 2 && setAlbedo > 0.0) {
                PixelEvidence refit;
                FitPixel(c, x, y, 0.0, s.pixel, refit);
                e.shadowAngle = ShadowAngle(c.lights, s.pixel, setAlbedo, (*maps[k].normals)[x][y]);
            }
        });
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

}  // namespace tevra
