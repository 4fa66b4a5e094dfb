// Small helpers shared by the estimation tests.
#pragma once

#include <cmath>

#include "support/same_bits.h"
#include "support/scenes.h"

namespace tevra::testing {

// Angle between two vectors in degrees.
inline double AngleDegrees(const Vec3& a, const Vec3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const double c = std::fmax(-1.0, std::fmin(1.0, dot / (la * lb)));
    return std::acos(c) * 180.0 / 3.141592653589793;
}

}  // namespace tevra::testing
