#include "refinement/estimate_median.h"

#include <algorithm>
#include <cmath>

namespace tevra {

double EstimateMedian(const double* values, int count, double low, double high) {
    if (count == 1) return values[0];
    if (count == 2) return (values[0] + values[1]) * 0.5;
    if (count < 0) count = 0;

    const double tolerance = 0.005 * (high - low);
    const double bound = std::fabs(low) + std::fabs(high) + 1.0;
    // An empty sample reads nothing: its first count is balanced and gives (−B + B) / 2 = 0.
    double estimate = count > 0 ? values[count - 1] : 0.0;
    double lowerBound = -bound;
    double upperBound = bound;
    double scale = high - low;
    const int balance = (count + 1) / 2;
    int steps = 0;

    int above, below, ties;
    double nearestAbove, nearestBelow;
    for (;;) {
        above = 0;
        below = 0;
        ties = 0;
        nearestAbove = bound;
        nearestBelow = -bound;
        double weightSum = 0.0;
        double weightedSum = 0.0;
        for (int i = 0; i < count; ++i) {
            const double v = values[i];
            const double d = std::fabs(v - estimate);
            if (d < tolerance) {
                ++ties;
            } else if (v > estimate) {
                ++above;
                nearestAbove = std::min(nearestAbove, v);
            } else {
                ++below;
                nearestBelow = std::max(nearestBelow, v);
            }
            const double w = 1.0 / (std::max(d, tolerance) + scale);
            weightSum += w;
            weightedSum += w * v;
        }
        if (above <= balance && below <= balance) break;

        const double shift = weightedSum / weightSum - estimate;
        double next;
        if (above > below) {
            lowerBound = estimate;
            next = shift >= 0.0 ? nearestAbove + shift : nearestAbove;
            if (next > upperBound) next = (upperBound + estimate) * 0.5;
        } else {
            upperBound = estimate;
            next = shift <= 0.0 ? nearestBelow + shift : nearestBelow;
            if (next < lowerBound) next = (lowerBound + estimate) * 0.5;
        }
        scale = 1.5 * std::fabs(next - estimate);
        estimate = next;
        if (++steps == 10) return estimate;
    }

    if (count % 2 == 0) {
        if (ties >= 2) return estimate;
        if (above == below) return (nearestBelow + nearestAbove) * 0.5;
        if (above > below) return (estimate + nearestAbove) * 0.5;
        return (nearestBelow + estimate) * 0.5;
    }
    if (ties >= 1) return estimate;
    return above > below ? nearestAbove : nearestBelow;
}

}  // namespace tevra
