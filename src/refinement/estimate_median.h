// The robust middle value of a small sample, found without sorting.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tevra {

namespace median_detail {

// a when pick is 1, b when it is 0, by masking the bits instead of branching.
inline double Select(int pick, double a, double b) {
    const std::uint64_t mask = std::uint64_t{0} - static_cast<std::uint64_t>(pick);
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) |
                                 (std::bit_cast<std::uint64_t>(b) & ~mask));
}

}  // namespace median_detail

// Estimates the median of values[0..count-1] (count >= 0; read only) for values expected in
// [low, high] (low < high). The search starts at the last value and moves by a distance-weighted
// mean; values within 0.005 × (high − low) of the estimate count as ties. It stops when neither
// side holds more than (count + 1) / 2 values, or after ten steps.
//
// Rules that keep it exact and cheap, since Iterate calls it six times per pixel and iteration:
// no allocation, no sorting and no copy of the sample; each count is one linear pass over the
// array, and a step forms its weighted sums in one more (only a step needs them); at most ten
// steps; the weighted sums are formed in array order, so the same sample in
// another order may give another result. An empty sample gives 0, one value that value, two
// values their mean, three values always the third.
// Defined here so that Iterate's kernel inlines it with its two constant ranges.
inline double EstimateMedian(const double* values, int count, double low, double high) {
    using median_detail::Select;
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
        // The count: which side each value lies on. Written without branches, since the sides
        // of neighbouring values are unpredictable.
        above = 0;
        below = 0;
        ties = 0;
        nearestAbove = bound;
        nearestBelow = -bound;
        for (int i = 0; i < count; ++i) {
            const double v = values[i];
            const bool tie = std::fabs(v - estimate) < tolerance;
            const bool greater = v > estimate;
            const int up = !tie & greater;
            const int down = !tie & !greater;
            ties += tie;
            above += up;
            below += down;
            // The nearest values never pass the outer bound, so taking the bound itself for a
            // value on the other side changes nothing; the masks keep this free of branches.
            nearestAbove = std::min(nearestAbove, Select(up, v, bound));
            nearestBelow = std::max(nearestBelow, Select(down, v, -bound));
        }
        if (above <= balance && below <= balance) break;

        // The weighted sums, needed only for a step: a second pass over the same values, in
        // array order, with the same terms as if formed beside the count.
        double weightSum = 0.0;
        double weightedSum = 0.0;
        for (int i = 0; i < count; ++i) {
            const double v = values[i];
            const double w = 1.0 / (std::max(std::fabs(v - estimate), tolerance) + scale);
            weightSum += w;
            weightedSum += w * v;
        }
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
