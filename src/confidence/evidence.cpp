#include "confidence/evidence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "estimation/median_triple.h"
#include "estimation/triple_solve.h"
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

struct Context {
    const CTevraView* view = nullptr;
    int n = 0;
    const Vec3* lights = nullptr;
    const Vec3Map* normals = nullptr;
    NormalSet which = NormalSet::Estimated;
    std::vector<TripleSolve> triples;
    MedianTripleSetup setup;
};

PixelEvidence PixelAt(const Context& c, int x, int y) {
    const CTevraView& view = *c.view;
    const int n = c.n;
    PixelEvidence e;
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
            ++e.unsaturated;
        } else {
            ++e.saturated;
        }
        if (brightest >= kLitLevel && brightest < 255) litMask |= 1 << i;
    }
    for (int i = 0; i < n; ++i) e.lit += (litMask >> i) & 1;

    const Vec3& normal = (*c.normals)[x][y];

    // Albedo and residual of the Lambertian model with this normal.
    double gs = 0.0, ss = 0.0;
    double shading[kMaxLights];
    for (int i = 0; i < n; ++i) {
        shading[i] = std::max(0.0, Dot(c.lights[i], normal));
        if (litMask & (1 << i)) {
            gs += grey[i] * shading[i];
            ss += shading[i] * shading[i];
        }
    }
    const double albedo = ss > 0.0 ? gs / ss : 0.0;
    if (e.lit >= 3 && albedo > 0.0) {
        double sum = 0.0;
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (unsaturatedMask & (1 << i)) {
                const double d = grey[i] - albedo * shading[i];
                sum += d * d;
                ++count;
            }
        e.residual = std::sqrt(sum / count) / albedo;
    } else {
        e.residual = 1.0;
    }

    // Sensitivity to noise of the lights the normal rests on.
    double inverseNorm = HUGE_VAL;
    if (c.which == NormalSet::Estimated) {
        int chosen[3];
        if (SelectMedianTriple(samples, c.setup, chosen) == PixelOutcome::Done) {
            LightInverse inverse;
            if (InvertLightTriple(c.lights[chosen[0]], c.lights[chosen[1]], c.lights[chosen[2]],
                                  view.m_epsilon, inverse))
                inverseNorm = FrobeniusNorm(inverse);
        }
    } else if (e.lit >= 3) {
        inverseNorm = PseudoInverseNorm(c.lights, n, litMask);
    }
    e.sensitivity = albedo > 0.0 ? std::min(1.0, inverseNorm / albedo) : 1.0;

    Vec3 fitted;
    e.fitAngle = e.lit >= 3 && FitNormal(c.lights, grey, n, litMask, fitted) ? Angle(fitted, normal)
                                                                             : kHalfPi;

    // Spread of the triple normals of the lit measurements around this normal.
    double cosines[kMaxLights * kMaxLights * kMaxLights / 6 + 1];
    int count = 0;
    for (const TripleSolve& t : c.triples) {
        if ((t.mask & litMask) != t.mask) continue;
        int members[3], m = 0;
        for (int i = 0; i < n; ++i)
            if (t.mask & (1 << i)) members[m++] = i;
        Vec3 b;
        for (int r = 0; r < 3; ++r)
            b[r] = t.inverse.row[r][0] * grey[members[0]] + t.inverse.row[r][1] * grey[members[1]] +
                   t.inverse.row[r][2] * grey[members[2]];
        if (!(Norm(b) > view.m_epsilon)) continue;
        cosines[count++] = Cosine(b, normal);
    }
    if (count == 0) {
        e.spread = kHalfPi;
    } else {
        // The median angle is the arc cosine of the median cosine taken from the top: one arc
        // cosine instead of one per triple.
        std::nth_element(cosines, cosines + count / 2, cosines + count, std::greater<double>());
        e.spread = std::acos(cosines[count / 2]);
    }

    // Agreement with the neighbours.
    Vec3 mean;
    const int dx[4] = {-1, 1, 0, 0};
    const int dy[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k];
        const int ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= view.m_width || ny >= view.m_height) continue;
        const Vec3& m = (*c.normals)[nx][ny];
        for (int r = 0; r < 3; ++r) mean[r] += m[r];
    }
    e.neighbour = Norm(mean) > 0.0 ? Angle(mean, normal) : 0.0;
    e.slant = std::clamp(1.0 - normal[2], 0.0, 2.0);
    if (c.which == NormalSet::Updated) e.move = Angle(view.m_normal[x][y], normal);
    return e;
}

}  // namespace

std::vector<PixelEvidence> GatherEvidence(const CTevraView& view, NormalSet which, int threads) {
    const int width = view.m_width;
    const int height = view.m_height;
    std::vector<PixelEvidence> evidence(static_cast<std::size_t>(width) *
                                        static_cast<std::size_t>(height));
    Context c;
    c.view = &view;
    c.n = std::clamp(view.m_pairCount, 0,
                     std::min(kMaxLights, static_cast<int>(std::min(view.m_images.size(),
                                                                    view.m_lights.size()))));
    c.lights = view.m_lights.data();
    c.normals = which == NormalSet::Estimated ? &view.m_normal : &view.m_normalNew;
    c.which = which;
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
    ParallelFor(0, width, ResolveThreadCount(threads), [&](int x) {
        for (int y = 0; y < height; ++y)
            evidence[static_cast<std::size_t>(y) * width + x] = PixelAt(c, x, y);
    });
    // Over the fully lit pixels, where shadows cannot add to the residual; over every pixel
    // with three lit measurements when no pixel is fully lit.
    std::vector<double> residuals;
    for (const PixelEvidence& e : evidence)
        if (e.lit == c.n && e.lit >= 3) residuals.push_back(e.residual);
    if (residuals.empty())
        for (const PixelEvidence& e : evidence)
            if (e.lit >= 3) residuals.push_back(e.residual);
    if (!residuals.empty()) {
        const auto middle = residuals.begin() + static_cast<std::ptrdiff_t>(residuals.size() / 2);
        std::nth_element(residuals.begin(), middle, residuals.end());
        for (PixelEvidence& e : evidence) e.setResidual = *middle;
    }
    return evidence;
}

}  // namespace tevra
