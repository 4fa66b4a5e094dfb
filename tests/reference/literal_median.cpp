#include "reference/literal_median.h"

#include <algorithm>
#include <cmath>

namespace tevra::reference {

namespace {

void AddWork(MedianWork* work, int count, int steps) {
    if (!work) return;
    work->medians += 1;
    // Ten steps end without another count.
    const int passes = steps == 10 ? 10 : steps + 1;
    work->passes += passes;
    work->countedValues += static_cast<double>(count) * passes;
    work->steps += steps;
    work->weightedValues += static_cast<double>(count) * steps;
}

}  // namespace

double LiteralMedian(const double* values, int count, double low, double high, MedianWork* work) {
    if (count <= 2 && work) work->medians += 1;
    if (count == 1) return values[0];
    if (count == 2) return (values[0] + values[1]) * 0.5;

    // Start: e the estimate, lower and upper the search bounds, s the step scale, h the most
    // values one side may hold.
    const double tie = 0.005 * (high - low);
    const double bound = std::fabs(low) + std::fabs(high) + 1;
    double e = count > 0 ? values[count - 1] : 0;
    double lower = -bound, upper = bound, s = high - low;
    const int h = (count + 1) / 2;
    int steps = 0;
    int above = 0, below = 0, ties = 0;
    double nearestAbove = bound, nearestBelow = -bound;
    for (;;) {
        // Count, and weight every value by its distance.
        above = below = ties = 0;
        nearestAbove = bound;
        nearestBelow = -bound;
        double weights = 0, weighted = 0;
        for (int i = 0; i < count; ++i) {
            const double v = values[i];
            const double d = std::fabs(v - e);
            if (d < tie) {
                ++ties;
            } else if (v > e) {
                ++above;
                nearestAbove = std::min(nearestAbove, v);
            } else {
                ++below;
                nearestBelow = std::max(nearestBelow, v);
            }
            const double w = 1 / (std::max(d, tie) + s);
            weights += w;
            weighted += w * v;
        }

        // Balanced: the result comes from this count.
        if (above <= h && below <= h) break;

        // Step toward the heavier side.
        const double shift = weighted / weights - e;
        double next;
        if (above > below) {
            lower = e;
            next = shift >= 0 ? nearestAbove + shift : nearestAbove;
            if (next > upper) next = (upper + e) * 0.5;
        } else {
            upper = e;
            next = shift <= 0 ? nearestBelow + shift : nearestBelow;
            if (next < lower) next = (lower + e) * 0.5;
        }
        s = 1.5 * std::fabs(next - e);
        e = next;
        ++steps;
        if (steps == 10) {
            AddWork(work, count, steps);
            return e;
        }
    }
    AddWork(work, count, steps);

    if (count % 2 == 0) {
        if (ties >= 2) return e;
        if (above == below) return (nearestBelow + nearestAbove) * 0.5;
        if (above > below) return (e + nearestAbove) * 0.5;
        return (nearestBelow + e) * 0.5;
    }
    if (ties >= 1) return e;
    return above > below ? nearestAbove : nearestBelow;
}

}  // namespace tevra::reference
