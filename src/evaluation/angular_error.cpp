#include "evaluation/angular_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevra {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;

double AngleDegrees(const Vec3& a, const Vec3& b) {
    const double la = Norm(a), lb = Norm(b);
    if (!(la > 0.0) || !std::isfinite(la)) return 180.0;
    double cosine = Dot(a, b) / (la * lb);
    cosine = std::clamp(cosine, -1.0, 1.0);
    return std::acos(cosine) * kDegreesPerRadian;
}

}  // namespace

std::vector<double> AngularErrors(const Vec3Map& estimate, const Vec3Map& truth,
                                  const std::vector<std::uint8_t>& mask) {
    const int width = truth.Columns(), height = truth.Rows();
    std::vector<double> errors(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                               std::numeric_limits<double>::quiet_NaN());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const bool inside = mask.empty() ? Norm(truth[x][y]) > 0.0 : mask[i] != 0;
            if (inside) errors[i] = AngleDegrees(estimate[x][y], truth[x][y]);
        }
    return errors;
}

ReferenceCounts CountReference(const Vec3Map& truth, const std::vector<std::uint8_t>& mask) {
    ReferenceCounts counts;
    const int width = truth.Columns(), height = truth.Rows();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const double length = Norm(truth[x][y]);
            const bool inside = mask.empty() ? length > 0.0 : mask[i] != 0;
            if (!inside) continue;
            counts.measurable += std::isfinite(length) && length > 0.0;
            counts.notUnit += !(std::fabs(length - 1.0) <= 1e-6);
        }
    return counts;
}

AngularErrorStats SummariseErrors(const std::vector<double>& errors) {
    std::vector<double> values;
    for (double e : errors)
        if (!std::isnan(e)) values.push_back(e);
    AngularErrorStats stats;
    stats.count = values.size();
    if (values.empty()) return stats;
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (double v : values) sum += v;
    stats.mean = sum / static_cast<double>(values.size());
    const std::size_t n = values.size();
    stats.median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    const double rank = 0.9 * static_cast<double>(n - 1);
    const std::size_t low = static_cast<std::size_t>(rank);
    const std::size_t high = std::min(low + 1, n - 1);
    stats.p90 = values[low] + (rank - static_cast<double>(low)) * (values[high] - values[low]);
    return stats;
}

}  // namespace tevra
