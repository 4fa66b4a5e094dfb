#include "reference/literal_compute.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevra::reference {

bool LiteralInverse(const Vec3& a, const Vec3& b, const Vec3& c, double epsilon,
                    double inverse[3][3]) {
    const double det = a[0] * b[1] * c[2] + b[0] * c[1] * a[2] + c[0] * a[1] * b[2] -
                       a[0] * c[1] * b[2] - c[0] * b[1] * a[2] - b[0] * a[1] * c[2];
    if (std::fabs(det) < epsilon || !std::isfinite(det)) return false;
    const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2],
                          b[0] * c[1] - b[1] * c[0]};
    const double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2],
                          c[0] * a[1] - c[1] * a[0]};
    const double ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                          a[0] * b[1] - a[1] * b[0]};
    for (int r = 0; r < 3; ++r) {
        inverse[r][0] = bc[r] / det;
        inverse[r][1] = ca[r] / det;
        inverse[r][2] = ab[r] / det;
    }
    return true;
}

void LiteralVote(const double inverse[3][3], const double intensity[3][3], double epsilon,
                 Vec3& normal, VoteReading reading) {
    double acc[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const double* i = intensity[k];
        const double w = ((i[0] + i[1] + i[2]) / 3.0) * ((i[0] + i[1] + i[2]) / 3.0);
        double s[3];
        for (int r = 0; r < 3; ++r)
            s[r] = inverse[r][0] * i[0] + inverse[r][1] * i[1] + inverse[r][2] * i[2];
        const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        if (!(length > epsilon)) continue;
        for (int r = 0; r < 3; ++r)
            acc[r] += reading == VoteReading::DivideFirst ? w * (s[r] / length) : w * s[r] / length;
    }
    const double length = std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2]);
    if (length > epsilon)
        for (int r = 0; r < 3; ++r) normal[r] = acc[r] / length;
}

LiteralOutcome LiteralPixel(const Vec3* lights, const PixelTriple* samples, int n, double epsilon,
                            Vec3& normal, Vec3& albedo) {
    // Insertion sort by red² + green² + blue²: each image goes before the first one already
    // placed with a larger key, so equal keys keep the lower image first.
    std::vector<int> keys(static_cast<std::size_t>(std::max(n, 1)), 0x7fff);
    std::vector<int> images(keys.size(), 0);
    for (int i = 0; i < n; ++i) {
        const PixelTriple& m = samples[i];
        const int key = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
        int p = i;
        for (int q = 0; q < i; ++q)
            if (keys[q] > key) {
                p = q;
                break;
            }
        for (int q = n - 2; q >= p; --q) {
            keys[q + 1] = keys[q];
            images[q + 1] = images[q];
        }
        keys[p] = key;
        images[p] = i;
    }
    if (n < 3) return LiteralOutcome::SortFault;
    const int f = std::max(0, (n - 5) / 2);
    const int j[3] = {images[f], images[f + 1], images[f + 2]};
    if (j[0] == j[1] || j[0] == j[2] || j[1] == j[2]) return LiteralOutcome::SortFault;

    double inverse[3][3];
    if (!LiteralInverse(lights[j[0]], lights[j[1]], lights[j[2]], epsilon, inverse))
        return LiteralOutcome::DegenerateLights;
    double intensity[3][3];
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 3; ++t) intensity[k][t] = samples[j[t]][k];
    normal = Vec3{{0, 0, 1}};
    albedo = Vec3{};
    LiteralVote(inverse, intensity, epsilon, normal);

    // Each channel's albedo: the three ratios I / (l · n), none negative or NaN, averaged with
    // the weights I², and held to [1, 255].
    for (int k = 0; k < 3; ++k) {
        double a[3];
        bool bad = false;
        for (int t = 0; t < 3; ++t) {
            const Vec3& l = lights[j[t]];
            a[t] = intensity[k][t] / (l[0] * normal[0] + l[1] * normal[1] + l[2] * normal[2]);
            if (a[t] < 0 || std::isnan(a[t])) bad = true;
        }
        if (bad) continue;
        const double* i = intensity[k];
        const double sum = i[0] * i[0] + i[1] * i[1] + i[2] * i[2];
        if (sum <= epsilon) continue;
        double v = (a[0] * (i[0] * i[0]) + a[1] * (i[1] * i[1]) + a[2] * (i[2] * i[2])) / sum;
        if (v < 1) v = 1;
        if (v > 255) v = 255;
        albedo[k] = v;
    }
    return LiteralOutcome::Done;
}

LiteralOutcome LiteralCompute(const CTevraView& view, Vec3Map& normal, Vec3Map& albedo) {
    const int n = view.m_pairCount;
    normal.Allocate(view.m_width, view.m_height);
    albedo.Allocate(view.m_width, view.m_height);
    for (int x = 0; x < view.m_width; ++x)
        for (int y = 0; y < view.m_height; ++y) normal[x][y] = Vec3{{0, 0, 1}};
    // More pairs than slots: the sort has no room, and stops at the first pixel.
    if (n > view.m_maxPairs) return LiteralOutcome::SortFault;
    std::vector<PixelTriple> samples(static_cast<std::size_t>(n));
    for (int y = 0; y < view.m_height; ++y)
        for (int x = 0; x < view.m_width; ++x) {
            for (int i = 0; i < n; ++i) samples[i] = view.m_images[i][x][y];
            const LiteralOutcome outcome = LiteralPixel(view.m_lights.data(), samples.data(), n,
                                                        view.m_epsilon, normal[x][y], albedo[x][y]);
            if (outcome != LiteralOutcome::Done) return outcome;
        }
    return LiteralOutcome::Done;
}

}  // namespace tevra::reference
