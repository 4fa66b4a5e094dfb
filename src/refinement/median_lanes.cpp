#include "refinement/median_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "refinement/estimate_median.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(TEVRA_SCALAR_ONLY)
#include <immintrin.h>
#define TEVRA_MEDIAN_LANES_X86 1
#endif

namespace tevra {

namespace {

// Each lane on its own through EstimateMedian (SSE2 inside, or plain at the scalar level); with
// more than one lane its values are first gathered into a buffer (Iterate then runs with one
// lane, so that no iteration allocates).
void MediansOneByOne(const double* values, const int* counts, int lanes, double low, double high,
                     bool vector, double* out) {
    const auto estimate = vector ? EstimateMedianWith<true> : EstimateMedianWith<false>;
    if (lanes == 1) {
        out[0] = estimate(values, counts[0], low, high);
        return;
    }
    std::vector<double> sample;
    for (int l = 0; l < lanes; ++l) {
        const int count = std::max(counts[l], 0);
        sample.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) sample[static_cast<std::size_t>(i)] = values[i * lanes + l];
        out[l] = estimate(sample.data(), count, low, high);
    }
}

}  // namespace

#if defined(TEVRA_MEDIAN_LANES_X86)

// Everything up to the matching pop is compiled for AVX2 (GCC and Clang spell it differently).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
// Four doubles per vector (AVX2), chosen at run time; no fused multiply-add.
namespace lanes_avx2 {
struct Pack {
    using V = __m256d;
    static constexpr int kWidth = 4;
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Set(double v) { return _mm256_set1_pd(v); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static V LessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static V GreaterEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static V Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static V And(V a, V b) { return _mm256_and_pd(a, b); }
    static V Or(V a, V b) { return _mm256_or_pd(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }  // ~a & b
    static V Select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
    static bool Any(V mask) { return _mm256_movemask_pd(mask) != 0; }
    // Counts one in every lane whose mask is set: a set mask is the integer −1.
    static V CountIn(V counter, V mask) {
        return _mm256_castsi256_pd(
            _mm256_sub_epi64(_mm256_castpd_si256(counter), _mm256_castpd_si256(mask)));
    }
    static void StoreCounts(long long* p, V counter) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_castpd_si256(counter));
    }
};
#include "refinement/median_lanes_kernel.inc"
}  // namespace lanes_avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

void EstimateMediansAcross(const double* values, const int* counts, int lanes, double low,
                           double high, SimdLevel level, double* out) {
#if defined(TEVRA_MEDIAN_LANES_X86)
    if (level >= SimdLevel::Avx2 && lanes == 4) {
        lanes_avx2::Medians(values, counts, lanes, 0, low, high, out);
        return;
    }
#endif
    MediansOneByOne(values, counts, lanes, low, high, level != SimdLevel::Scalar, out);
}

}  // namespace tevra
