#include "estimation/triple_solve.h"

#include <cmath>

namespace tevra {

bool InvertLightTriple(const Vec3& a, const Vec3& b, const Vec3& c, double epsilon,
                       LightInverse& inverse) {
    const double det = a[0] * b[1] * c[2] + b[0] * c[1] * a[2] + c[0] * a[1] * b[2] -
                       a[0] * c[1] * b[2] - c[0] * b[1] * a[2] - b[0] * a[1] * c[2];
    // A NaN is never below the tolerance, and an infinite determinant comes from lights that
    // are not numbers either: both are as degenerate as a zero one.
    if (std::fabs(det) < epsilon || !std::isfinite(det)) return false;
    const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2],
                          b[0] * c[1] - b[1] * c[0]};
    const double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2],
                          c[0] * a[1] - c[1] * a[0]};
    const double ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                          a[0] * b[1] - a[1] * b[0]};
    for (int r = 0; r < 3; ++r) {
        inverse.row[r][0] = bc[r] / det;
        inverse.row[r][1] = ca[r] / det;
        inverse.row[r][2] = ab[r] / det;
    }
    return true;
}

bool VoteNormal(const LightInverse& inverse, const double intensity[3][3], double epsilon,
                Vec3& normal) {
    double acc[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        const double* i = intensity[k];
        const double mean = (i[0] + i[1] + i[2]) / 3.0;
        const double weight = mean * mean;
        double s[3];
        for (int r = 0; r < 3; ++r)
            s[r] = inverse.row[r][0] * i[0] + inverse.row[r][1] * i[1] + inverse.row[r][2] * i[2];
        const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        if (length > epsilon)
            for (int r = 0; r < 3; ++r) acc[r] += weight * s[r] / length;
    }
    const double length = std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2]);
    if (!(length > epsilon)) return false;
    for (int r = 0; r < 3; ++r) normal[r] = acc[r] / length;
    return true;
}

}  // namespace tevra
