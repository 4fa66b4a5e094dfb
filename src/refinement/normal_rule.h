// The last step of the normal update: normalising the blend and keeping the normal facing the
// viewer.
#pragma once

#include <cmath>

#include "workspace/pixel_map.h"

namespace tevra {

// The updated normal from the blend v = median + weight × neighbour mean of a pixel: the current
// normal when |v| ≤ epsilon; else u = v / |v| when u.z ≥ 0.01; else u's horizontal direction
// with z = 0.01, rescaled to unit length ((0, 0, 1) when u has no horizontal part).
inline Vec3 FinishNormal(const double v[3], const Vec3& current, double epsilon) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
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

}  // namespace tevra
