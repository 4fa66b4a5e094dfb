// Vec3, the three doubles of a normal, a light or an albedo, and its operations. Each operation
// adds its terms from x to z, so that a result is bit for bit the one the same sum written out
// in that order gives.
#pragma once

#include <cmath>

namespace tevra {

// Three doubles: x, y, z of a normal or light; red, green, blue of an albedo.
struct Vec3 {
    double v[3] = {0.0, 0.0, 0.0};
    double& operator[](int i) { return v[i]; }
    const double& operator[](int i) const { return v[i]; }
};

inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Norm(const Vec3& a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
inline Vec3 operator*(const Vec3& a, double s) { return {{a[0] * s, a[1] * s, a[2] * s}}; }
// Divides each component (not a multiplication by the reciprocal, which rounds differently).
inline Vec3 operator/(const Vec3& a, double s) { return {{a[0] / s, a[1] / s, a[2] / s}}; }

}  // namespace tevra
