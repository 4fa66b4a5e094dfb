// The last step of the normal update: normalising the blend and keeping the normal facing the
// viewer.
#pragma once

#include <cmath>

#include "basics/pixel_map.h"

namespace tevra {

// The updated normal from the blend v = median + weight × neighbour mean of a pixel: the current
// normal when |v| ≤ epsilon; else u = v / |v| when u.z ≥ 0.01; else u's horizontal direction
// with z = 0.01, rescaled to unit length ((0, 0, 1) when u has no horizontal part).
// A blend too long to square (a mean weight near the largest double) is first scaled by its
// largest component, which keeps its direction; a blend that is not a number keeps the current
// normal.
inline Vec3 FinishNormal(const double in[3], const Vec3& current, double epsilon) {
    double v[3] = {in[0], in[1], in[2]};
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (std::isinf(length) && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) {
        const double largest =
            std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
        for (double& c : v) c /= largest;
        length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    if (!std::isfinite(length)) return current;
    if (length <= epsilon) return current;
    const Vec3 u{{v[0] / length, v[1] / length, v[2] / length}};
    if (u[2] >= 0.01) return u;
    const double horizontal = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    if (horizontal <= epsilon) return Vec3{{0.0, 0.0, 1.0}};
    const double px = u[0] / horizontal;
    const double py = u[1] / horizontal;
    const double rescale = std::sqrt(px * px + py * py + 0.0001);
    return Vec3{{px / rescale, py / rescale, 0.01 / rescale}};
}

// The albedo blend (median + weight × mean) / (weight + 1). Where weight × mean overflows (a
// weight near the largest double) it is formed as two fractions, and an infinite weight gives
// its limit, the mean; wherever the plain formula is finite it is used unchanged.
inline double BlendAlbedo(double median, double mean, double weight) {
    const double plain = (median + weight * mean) / (weight + 1.0);
    if (std::isfinite(plain)) return plain;
    if (std::isinf(weight)) return mean;
    return median / (weight + 1.0) + mean * (weight / (weight + 1.0));
}

// One component of the normal blend, median + weight × mean. An infinite weight leaves only the
// direction of the neighbour mean, so the blend is the mean itself (meanIsZero: the median, where
// the mean of all three components is 0); a finite weight gives the plain sum.
inline double BlendNormalComponent(double median, double mean, double weight, bool meanIsZero) {
    if (!std::isinf(weight)) return median + weight * mean;
    return meanIsZero ? median : mean;
}

}  // namespace tevra
