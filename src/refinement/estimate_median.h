// The robust middle value of a small sample, found without sorting.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__) && !defined(TEVRA_PORTABLE_MEDIAN)
#include <emmintrin.h>
#endif

namespace tevra {

namespace median_detail {

// One count: how many values lie above the estimate, below it and within the tolerance of it,
// and the nearest value on either side (the outer bound when there is none).
struct Count {
    int above = 0;
    int below = 0;
    int ties = 0;
    double nearestAbove;
    double nearestBelow;
};

// The count value by value in array order; the vector count below must agree with it.
inline Count CountSidesInOrder(const double* values, int count, double estimate, double tolerance,
                               double bound) {
    Count result;
    result.nearestAbove = bound;
    result.nearestBelow = -bound;
    for (int i = 0; i < count; ++i) {
        const double v = values[i];
        const bool isTie = std::fabs(v - estimate) < tolerance;
        const bool greater = v > estimate;
        const bool up = !isTie && greater;
        const bool down = !isTie && !greater;
        result.ties += isTie;
        result.above += up;
        result.below += down;
        result.nearestAbove = std::min(result.nearestAbove, up ? v : bound);
        result.nearestBelow = std::max(result.nearestBelow, down ? v : -bound);
    }
    return result;
}

// The count in one pass, in array order, without branches: the sides of neighbouring values are
// unpredictable. The nearest values never pass the outer bound, so taking the bound itself for a
// value on the other side changes nothing. A value that is not a number counts below, as the
// plain comparisons put it, and moves no nearest value.
inline Count CountSides(const double* values, int count, double estimate, double tolerance,
                        double bound) {
    Count result;
#if defined(__SSE2__) && defined(__x86_64__) && !defined(TEVRA_PORTABLE_MEDIAN)
    if (count < 16) {
        // Short samples (most albedo samples, and the normal samples of few lights): one value
        // at a time, in order.
        const __m128d e = _mm_set_sd(estimate);
        const __m128d tie = _mm_set_sd(tolerance);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        const __m128d upperBound = _mm_set_sd(bound);
        const __m128d lowerBound = _mm_set_sd(-bound);
        __m128d nearestAbove = upperBound;
        __m128d nearestBelow = lowerBound;
        __m128i ties = _mm_setzero_si128();  // a true mask is −1: subtracting it counts one
        __m128i above = _mm_setzero_si128();
        for (int i = 0; i < count; ++i) {
            const __m128d v = _mm_load_sd(values + i);
            const __m128d isTie = _mm_cmplt_sd(_mm_and_pd(_mm_sub_sd(v, e), magnitude), tie);
            const __m128d greater = _mm_cmpgt_sd(v, e);
            const __m128d up = _mm_andnot_pd(isTie, greater);
            const __m128d notDown = _mm_or_pd(isTie, greater);
            ties = _mm_sub_epi64(ties, _mm_castpd_si128(isTie));
            above = _mm_sub_epi64(above, _mm_castpd_si128(up));
            // min(a, b) keeps b on equal values, as std::min(nearest, candidate) keeps nearest.
            const __m128d upValue = _mm_or_pd(_mm_and_pd(up, v), _mm_andnot_pd(up, upperBound));
            const __m128d downValue =
                _mm_or_pd(_mm_and_pd(notDown, lowerBound), _mm_andnot_pd(notDown, v));
            nearestAbove = _mm_min_sd(upValue, nearestAbove);
            nearestBelow = _mm_max_sd(downValue, nearestBelow);
        }
        result.ties = static_cast<int>(_mm_cvtsi128_si64(ties));
        result.above = static_cast<int>(_mm_cvtsi128_si64(above));
        result.below = count - result.ties - result.above;
        result.nearestAbove = _mm_cvtsd_f64(nearestAbove);
        result.nearestBelow = _mm_cvtsd_f64(nearestBelow);
        return result;
    }
    // Longer samples two values at a time: lane 0 takes the even places, lane 1 the odd ones.
    const __m128d e = _mm_set1_pd(estimate);
    const __m128d tie = _mm_set1_pd(tolerance);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
    const __m128d upperBound = _mm_set1_pd(bound);
    const __m128d lowerBound = _mm_set1_pd(-bound);
    __m128d nearestAbove = upperBound;
    __m128d nearestBelow = lowerBound;
    __m128i ties = _mm_setzero_si128();  // a true mask is −1: subtracting it counts one
    __m128i above = _mm_setzero_si128();
    int i = 0;
    for (; i + 1 < count; i += 2) {
        const __m128d v = _mm_loadu_pd(values + i);
        const __m128d isTie = _mm_cmplt_pd(_mm_and_pd(_mm_sub_pd(v, e), magnitude), tie);
        const __m128d greater = _mm_cmpgt_pd(v, e);
        const __m128d up = _mm_andnot_pd(isTie, greater);
        const __m128d notDown = _mm_or_pd(isTie, greater);
        ties = _mm_sub_epi64(ties, _mm_castpd_si128(isTie));
        above = _mm_sub_epi64(above, _mm_castpd_si128(up));
        const __m128d upValue = _mm_or_pd(_mm_and_pd(up, v), _mm_andnot_pd(up, upperBound));
        const __m128d downValue =
            _mm_or_pd(_mm_and_pd(notDown, lowerBound), _mm_andnot_pd(notDown, v));
        nearestAbove = _mm_min_pd(upValue, nearestAbove);
        nearestBelow = _mm_max_pd(downValue, nearestBelow);
    }
    result.ties = static_cast<int>(_mm_cvtsi128_si64(ties) +
                                   _mm_cvtsi128_si64(_mm_unpackhi_epi64(ties, ties)));
    result.above = static_cast<int>(_mm_cvtsi128_si64(above) +
                                    _mm_cvtsi128_si64(_mm_unpackhi_epi64(above, above)));
    // Equal nearest values in both lanes have equal bits unless they are 0 and −0; then only
    // the order of the whole array tells which one the plain pass keeps.
    const double above0 = _mm_cvtsd_f64(nearestAbove);
    const double above1 = _mm_cvtsd_f64(_mm_unpackhi_pd(nearestAbove, nearestAbove));
    const double below0 = _mm_cvtsd_f64(nearestBelow);
    const double below1 = _mm_cvtsd_f64(_mm_unpackhi_pd(nearestBelow, nearestBelow));
    if ((above0 == above1 && std::signbit(above0) != std::signbit(above1)) ||
        (below0 == below1 && std::signbit(below0) != std::signbit(below1)))
        return CountSidesInOrder(values, count, estimate, tolerance, bound);
    result.nearestAbove = above1 < above0 ? above1 : above0;
    result.nearestBelow = below0 < below1 ? below1 : below0;
    if (i < count) {  // the last value of an odd count comes after all the others
        const double v = values[i];
        const bool isTie = std::fabs(v - estimate) < tolerance;
        const bool greater = v > estimate;
        result.ties += isTie;
        result.above += !isTie && greater;
        if (!isTie && greater) result.nearestAbove = std::min(result.nearestAbove, v);
        if (!isTie && !greater) result.nearestBelow = std::max(result.nearestBelow, v);
    }
    result.below = count - result.ties - result.above;
#else
    result = CountSidesInOrder(values, count, estimate, tolerance, bound);
#endif
    return result;
}

// (a + b) × 0.5, but without overflowing when a + b leaves the double range: the halves are then
// added instead, so two finite values always give a finite mean. Bit for bit the plain formula
// wherever the sum stays finite.
inline double Midpoint(double a, double b) {
    const double mean = (a + b) * 0.5;
    if (std::isinf(mean) && std::isfinite(a) && std::isfinite(b)) return a * 0.5 + b * 0.5;
    return mean;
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
// Vector = false takes the count and the sums one value at a time with plain arithmetic (the
// scalar level of the kernels that choose their instructions at run time); the bits are the same.
template <bool Vector>
inline double EstimateMedianWith(const double* values, int count, double low, double high) {
    if (count == 1) return values[0];
    if (count == 2) return median_detail::Midpoint(values[0], values[1]);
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

    median_detail::Count sides;
    for (;;) {
        sides = Vector
                    ? median_detail::CountSides(values, count, estimate, tolerance, bound)
                    : median_detail::CountSidesInOrder(values, count, estimate, tolerance, bound);
        const int above = sides.above;
        const int below = sides.below;
        const double nearestAbove = sides.nearestAbove;
        const double nearestBelow = sides.nearestBelow;
        if (above <= balance && below <= balance) break;

        // The weighted sums, needed only for a step: a second pass over the same values, in
        // array order, with the same terms as if formed beside the count.
        double weightSum = 0.0;
        double weightedSum = 0.0;
        int i = 0;
#if defined(__SSE2__) && defined(__x86_64__) && !defined(TEVRA_PORTABLE_MEDIAN)
        // The terms two at a time (the divisions overlap); the sums still one term at a time.
        const __m128d e = _mm_set1_pd(estimate);
        const __m128d tie = _mm_set1_pd(tolerance);
        const __m128d s = _mm_set1_pd(scale);
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
        for (; Vector && i + 1 < count; i += 2) {
            const __m128d v = _mm_loadu_pd(values + i);
            const __m128d d = _mm_and_pd(_mm_sub_pd(v, e), magnitude);
            // max(tie, d) gives d when it is not a number, as std::max(d, tie) does.
            const __m128d w = _mm_div_pd(one, _mm_add_pd(_mm_max_pd(tie, d), s));
            const __m128d wv = _mm_mul_pd(w, v);
            weightSum += _mm_cvtsd_f64(w);
            weightedSum += _mm_cvtsd_f64(wv);
            weightSum += _mm_cvtsd_f64(_mm_unpackhi_pd(w, w));
            weightedSum += _mm_cvtsd_f64(_mm_unpackhi_pd(wv, wv));
        }
#endif
        for (; i < count; ++i) {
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
            if (next > upperBound) next = median_detail::Midpoint(upperBound, estimate);
        } else {
            upperBound = estimate;
            next = shift <= 0.0 ? nearestBelow + shift : nearestBelow;
            if (next < lowerBound) next = median_detail::Midpoint(lowerBound, estimate);
        }
        scale = 1.5 * std::fabs(next - estimate);
        estimate = next;
        if (++steps == 10) return estimate;
    }

    const int above = sides.above;
    const int below = sides.below;
    const int ties = sides.ties;
    const double nearestAbove = sides.nearestAbove;
    const double nearestBelow = sides.nearestBelow;
    if (count % 2 == 0) {
        if (ties >= 2) return estimate;
        if (above == below) return median_detail::Midpoint(nearestBelow, nearestAbove);
        if (above > below) return median_detail::Midpoint(estimate, nearestAbove);
        return median_detail::Midpoint(nearestBelow, estimate);
    }
    if (ties >= 1) return estimate;
    return above > below ? nearestAbove : nearestBelow;
}

inline double EstimateMedian(const double* values, int count, double low, double high) {
    return EstimateMedianWith<true>(values, count, low, high);
}

}  // namespace tevra
