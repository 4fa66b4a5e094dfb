#include "refinement/candidate_lanes.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(TEVRA_SCALAR_ONLY)
#include <immintrin.h>
#define TEVRA_CANDIDATE_LANES_X86 1
#endif

namespace tevra {

#if defined(TEVRA_CANDIDATE_LANES_X86)

// Everything up to the matching pop is compiled for AVX2 (GCC and Clang spell it differently).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace {

// Four lanes with AVX2, chosen at run time; no fused multiply-add.
void VoteFourLanes(const LightInverse& inverse, const double intensity[3][3][kCandidateLanes],
                   double epsilon, double unformed, double normal[3][kCandidateLanes]) {
    const __m256d eps = _mm256_set1_pd(epsilon);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d three = _mm256_set1_pd(3.0);
    __m256d acc[3] = {zero, zero, zero};
    for (int k = 0; k < 3; ++k) {
        const __m256d i0 = _mm256_loadu_pd(intensity[k][0]);
        const __m256d i1 = _mm256_loadu_pd(intensity[k][1]);
        const __m256d i2 = _mm256_loadu_pd(intensity[k][2]);
        const __m256d mean = _mm256_div_pd(_mm256_add_pd(_mm256_add_pd(i0, i1), i2), three);
        const __m256d weight = _mm256_mul_pd(mean, mean);
        __m256d s[3];
        for (int r = 0; r < 3; ++r) {
            const __m256d m0 = _mm256_set1_pd(inverse.row[r][0]);
            const __m256d m1 = _mm256_set1_pd(inverse.row[r][1]);
            const __m256d m2 = _mm256_set1_pd(inverse.row[r][2]);
            s[r] = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(m0, i0), _mm256_mul_pd(m1, i1)),
                                 _mm256_mul_pd(m2, i2));
        }
        const __m256d length = _mm256_sqrt_pd(
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(s[0], s[0]), _mm256_mul_pd(s[1], s[1])),
                          _mm256_mul_pd(s[2], s[2])));
        const __m256d votes = _mm256_cmp_pd(length, eps, _CMP_GT_OQ);
        // acc is never −0, so adding +0 for a channel that does not vote changes nothing.
        for (int r = 0; r < 3; ++r)
            acc[r] = _mm256_add_pd(
                acc[r],
                _mm256_blendv_pd(zero, _mm256_div_pd(_mm256_mul_pd(weight, s[r]), length), votes));
    }
    const __m256d length = _mm256_sqrt_pd(
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(acc[0], acc[0]), _mm256_mul_pd(acc[1], acc[1])),
                      _mm256_mul_pd(acc[2], acc[2])));
    const __m256d formed = _mm256_cmp_pd(length, eps, _CMP_GT_OQ);
    const __m256d none = _mm256_set1_pd(unformed);
    for (int r = 0; r < 3; ++r)
        _mm256_storeu_pd(normal[r], _mm256_blendv_pd(none, _mm256_div_pd(acc[r], length), formed));
}

}  // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

void VoteNormalsAcross(const LightInverse& inverse, const double intensity[3][3][kCandidateLanes],
                       int used, double epsilon, double unformed, SimdLevel level,
                       double normal[3][kCandidateLanes]) {
#if defined(TEVRA_CANDIDATE_LANES_X86)
    if (level >= SimdLevel::Avx2) {
        VoteFourLanes(inverse, intensity, epsilon, unformed, normal);
        return;
    }
#else
    (void)level;
#endif
    for (int l = 0; l < used && l < kCandidateLanes; ++l) {
        double lane[3][3];
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) lane[k][j] = intensity[k][j][l];
        Vec3 n{{unformed, unformed, unformed}};
        VoteNormal(inverse, lane, epsilon, n);
        for (int r = 0; r < 3; ++r) normal[r][l] = n[r];
    }
}

}  // namespace tevra
