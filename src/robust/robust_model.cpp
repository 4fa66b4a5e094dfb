#include "robust/robust_model.h"

#include <cmath>

namespace tevra::robust {

Response::Response(double exponent) : m_exponent(exponent) {
    for (int v = 0; v < 256; ++v)
        m_value[v] = exponent == 1.0 ? v : 255.0 * std::pow(v / 255.0, 1.0 / exponent);
}

double Response::ToStored(double linear) const {
    if (m_exponent == 1.0 || !(linear > 0.0)) return linear;
    return 255.0 * std::pow(linear / 255.0, m_exponent);
}

double Response::FromStored(double stored) const {
    if (m_exponent == 1.0 || !(stored > 0.0)) return stored;
    return 255.0 * std::pow(stored / 255.0, 1.0 / m_exponent);
}

LightSet MakeLightSet(const Vec3* lights, int n) {
    LightSet set;
    set.n = n < 0 ? 0 : (n > kMaxLights ? kMaxLights : n);
    double lengthSum = 0.0;
    int finiteCount = 0;
    for (int i = 0; i < set.n; ++i) {
        set.lights[i] = lights[i];
        const Vec3& l = lights[i];
        set.finite[i] = std::isfinite(l[0]) && std::isfinite(l[1]) && std::isfinite(l[2]);
        if (!set.finite[i]) continue;
        const double length = Norm(l);
        if (std::isfinite(length)) {
            lengthSum += length;
            ++finiteCount;
        }
    }
    if (finiteCount > 0 && lengthSum > 0.0 && std::isfinite(lengthSum))
        set.meanLength = lengthSum / finiteCount;
    return set;
}

bool HasUsableTriple(const LightSet& set, double epsilon) {
    for (int i = 0; i < set.n; ++i)
        for (int j = i + 1; j < set.n; ++j)
            for (int k = j + 1; k < set.n; ++k) {
                if (!set.finite[i] || !set.finite[j] || !set.finite[k]) continue;
                const Vec3& a = set.lights[i];
                const Vec3& b = set.lights[j];
                const Vec3& c = set.lights[k];
                const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) +
                                   a[1] * (b[2] * c[0] - b[0] * c[2]) +
                                   a[2] * (b[0] * c[1] - b[1] * c[0]);
                if (std::fabs(det) >= epsilon) return true;
            }
    return false;
}

MeasurementClasses ClassifyMeasurements(const PixelTriple* samples, const LightSet& set,
                                        const ModelParameters& parameters) {
    MeasurementClasses classes;
    double brightest = 0.0;
    for (int i = 0; i < set.n; ++i) {
        if (!set.finite[i]) continue;
        const PixelTriple& s = samples[i];
        if (s[0] >= parameters.saturation || s[1] >= parameters.saturation ||
            s[2] >= parameters.saturation) {
            classes.clipped |= static_cast<std::uint16_t>(1u << i);
            continue;
        }
        const double sum = static_cast<double>(s[0]) + s[1] + s[2];
        if (sum > brightest) brightest = sum;
    }
    const double floor = parameters.shadowRelative * brightest;
    for (int i = 0; i < set.n; ++i) {
        const auto bit = static_cast<std::uint16_t>(1u << i);
        if (!set.finite[i] || (classes.clipped & bit)) continue;
        const PixelTriple& s = samples[i];
        const double sum = static_cast<double>(s[0]) + s[1] + s[2];
        if (sum <= parameters.shadowAbsolute || sum < floor)
            classes.shadowed |= bit;
        else
            classes.lit |= bit;
    }
    return classes;
}

bool SolveSymmetric3(const double a[6], const double r[3], double b[3]) {
    const double a00 = a[0], a01 = a[1], a02 = a[2], a11 = a[3], a12 = a[4], a22 = a[5];
    const double c00 = a11 * a22 - a12 * a12;
    const double c01 = a02 * a12 - a01 * a22;
    const double c02 = a01 * a12 - a02 * a11;
    const double c11 = a00 * a22 - a02 * a02;
    const double c12 = a01 * a02 - a00 * a12;
    const double c22 = a00 * a11 - a01 * a01;
    const double det = a00 * c00 + a01 * c01 + a02 * c02;
    const double scale = (a00 + a11 + a22) / 3.0;
    if (!(det > 1e-12 * scale * scale * scale)) return false;
    const double x = (c00 * r[0] + c01 * r[1] + c02 * r[2]) / det;
    const double y = (c01 * r[0] + c11 * r[1] + c12 * r[2]) / det;
    const double z = (c02 * r[0] + c12 * r[1] + c22 * r[2]) / det;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    b[0] = x;
    b[1] = y;
    b[2] = z;
    return true;
}

Vec3 FitAlbedo(const PixelTriple* samples, const LightSet& set, const Response& response,
               std::uint16_t use, const double* w, const Vec3& normal) {
    double numerator[3] = {0.0, 0.0, 0.0};
    double denominator = 0.0;
    for (int i = 0; i < set.n; ++i) {
        if (!(use & (1u << i))) continue;
        const Vec3& l = set.lights[i];
        const double shading = Dot(l, normal);
        if (!(shading > 0.0)) continue;
        const double weight = w ? w[i] : 1.0;
        if (!(weight > 0.0)) continue;
        for (int c = 0; c < 3; ++c) numerator[c] += weight * response(samples[i][c]) * shading;
        denominator += weight * shading * shading;
    }
    Vec3 albedo;
    if (!(denominator > 0.0) || !std::isfinite(denominator)) return albedo;
    for (int c = 0; c < 3; ++c) {
        const double value = numerator[c] / denominator;
        albedo[c] = std::isfinite(value) ? value : 0.0;
    }
    return albedo;
}

Vec3 ChannelWeights(const Vec3& rho) {
    const double sum = rho[0] + rho[1] + rho[2];
    if (!(sum > 0.0) || !std::isfinite(sum) || !(rho[0] >= 0.0) || !(rho[1] >= 0.0) ||
        !(rho[2] >= 0.0))
        return Vec3{{1.0, 1.0, 1.0}};
    return Vec3{{3.0 * rho[0] / sum, 3.0 * rho[1] / sum, 3.0 * rho[2] / sum}};
}

double StoredAlbedo(double value) {
    if (!(value > 0.0)) return 0.0;
    if (value < 1.0) return 1.0;
    if (value > 255.0) return 255.0;
    return value;
}

}  // namespace tevra::robust
