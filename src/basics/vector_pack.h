// The vector types that the lane kernels are written over: two doubles an instruction (SSE2,
// every x86-64 processor), four (AVX2) and eight (AVX-512), the wider ones chosen at run time. A
// kernel written once over `Pack` is included once per type; every operation is the plain IEEE one,
// lane by lane, with no fused multiply-add, so each type gives the bits of the plain arithmetic.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(TEVRA_SCALAR_ONLY)
#include <immintrin.h>
#define TEVRA_VECTOR_PACKS 1

namespace tevra::vector_pack {

// Comparisons give a mask of all-ones lanes; the ordered ones are false where a value is not a
// number, NotAtMost (not a ≤ b) is true there.
struct Sse2 {
    using V = __m128d;
    static constexpr int kWidth = 2;
    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V Set(double v) { return _mm_set1_pd(v); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm_div_pd(a, b); }
    static V Sqrt(V a) { return _mm_sqrt_pd(a); }
    static V Min(V a, V b) { return _mm_min_pd(a, b); }
    static V Max(V a, V b) { return _mm_max_pd(a, b); }
    static V And(V a, V b) { return _mm_and_pd(a, b); }
    static V Or(V a, V b) { return _mm_or_pd(a, b); }
    static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }  // ~a & b
    static V Less(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V Greater(V a, V b) { return _mm_cmpgt_pd(a, b); }
    static V LessEqual(V a, V b) { return _mm_cmple_pd(a, b); }
    static V GreaterEqual(V a, V b) { return _mm_cmpge_pd(a, b); }
    static V Equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
    static V NotAtMost(V a, V b) { return _mm_cmpnle_pd(a, b); }
    static V Select(V mask, V a, V b) { return Or(And(mask, a), AndNot(mask, b)); }
    static bool Any(V mask) { return _mm_movemask_pd(mask) != 0; }
};

#include "basics/avx2_begin.inc"
struct Avx2 {
    using V = __m256d;
    static constexpr int kWidth = 4;
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Set(double v) { return _mm256_set1_pd(v); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    static V Sqrt(V a) { return _mm256_sqrt_pd(a); }
    static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V And(V a, V b) { return _mm256_and_pd(a, b); }
    static V Or(V a, V b) { return _mm256_or_pd(a, b); }
    static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }  // ~a & b
    static V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static V Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static V LessEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static V GreaterEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static V Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static V NotAtMost(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NLE_UQ); }
    static V Select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
    static bool Any(V mask) { return _mm256_movemask_pd(mask) != 0; }
};
#include "basics/target_end.inc"

// Eight doubles an instruction (AVX-512F). Comparisons give masks as vectors of all-ones lanes,
// as above, so that a kernel text serves every width. GCC 12 warns of the undefined upper
// halves inside its own AVX-512 headers.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include "basics/avx512_begin.inc"
struct Avx512 {
    using V = __m512d;
    static constexpr int kWidth = 8;
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V Set(double v) { return _mm512_set1_pd(v); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm512_div_pd(a, b); }
    static V Sqrt(V a) { return _mm512_sqrt_pd(a); }
    static V Min(V a, V b) { return _mm512_min_pd(a, b); }
    static V Max(V a, V b) { return _mm512_max_pd(a, b); }
    static V And(V a, V b) { return Bits(_mm512_and_si512(Bits(a), Bits(b))); }
    static V Or(V a, V b) { return Bits(_mm512_or_si512(Bits(a), Bits(b))); }
    static V AndNot(V a, V b) { return Bits(_mm512_andnot_si512(Bits(a), Bits(b))); }  // ~a & b
    static V Less(V a, V b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ)); }
    static V Greater(V a, V b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ)); }
    static V LessEqual(V a, V b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_LE_OQ)); }
    static V GreaterEqual(V a, V b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_GE_OQ)); }
    static V Equal(V a, V b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ)); }
    static V NotAtMost(V a, V b) { return Mask(_mm512_cmp_pd_mask(a, b, _CMP_NLE_UQ)); }
    static V Select(V mask, V a, V b) { return Or(And(mask, a), AndNot(mask, b)); }
    static bool Any(V mask) { return _mm512_test_epi64_mask(Bits(mask), Bits(mask)) != 0; }

  private:
    static V Bits(__m512i v) { return _mm512_castsi512_pd(v); }
    static __m512i Bits(V v) { return _mm512_castpd_si512(v); }
    static V Mask(__mmask8 m) { return Bits(_mm512_maskz_set1_epi64(m, -1)); }
};
#include "basics/target_end.inc"
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace tevra::vector_pack

#endif
