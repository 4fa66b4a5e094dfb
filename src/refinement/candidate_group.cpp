#include "refinement/candidate_group.h"

#include <algorithm>
#include <cstdint>

#include "basics/vector_pack.h"
#include "refinement/candidate_lanes.h"

namespace tevra {

namespace {

// Lights of one input set at most (the triple list allows no more), and their triples.
constexpr int kMostLights = 30;
constexpr int kMostTriples = kMostLights * (kMostLights - 1) * (kMostLights - 2) / 6;

// Each lane and triple through VoteNormalsAcross, as the plain rule orders it.
void SolveOneByOne(const TripleSet& set, const PixelTriple* const images[], int used, int lanes,
                   double epsilon, double unformed, double validLimit, SimdLevel level,
                   double* const out[3], int count[][3]) {
    for (int l = 0; l < used; ++l) count[l][0] = count[l][1] = count[l][2] = 0;
    for (std::size_t k = 0; k < set.count; ++k) {
        double intensity[3][3][kCandidateLanes] = {};
        for (int j = 0; j < 3; ++j) {
            const PixelTriple* image = images[set.triples[k][j]];
            for (int l = 0; l < used; ++l)
                for (int c = 0; c < 3; ++c) intensity[c][j][l] = image[l][c];
        }
        double normal[3][kCandidateLanes];
        VoteNormalsAcross(set.inverses[k], intensity, used, epsilon, unformed, level, normal);
        for (int l = 0; l < used; ++l)
            for (int q = 0; q < 3; ++q)
                if (normal[q][l] < validLimit) out[q][count[l][q]++ * lanes + l] = normal[q][l];
    }
}

}  // namespace

#if defined(TEVRA_VECTOR_PACKS)

#include "basics/avx2_begin.inc"
namespace {

constexpr int G = kCandidateLanes;

// The inputs of a group as doubles, [light][channel][lane], lanes past `used` black, and the
// triples that can form a candidate there: one whose three images are black at every pixel of
// the group has s = 0 in every channel, so it forms none (whatever epsilon is), and is left out.
struct GroupInput {
    alignas(32) double intensity[kMostLights][3][G];
    std::size_t liveCount = 0;
    bool allLive = true;  // every light lit somewhere: live[i] is i, and is not filled
    std::uint16_t live[kMostTriples];
    std::size_t Triple(std::size_t i) const { return allLive ? i : live[i]; }
    GroupInput(const TripleSet& set, const PixelTriple* const images[], int lights, int used) {
        std::uint32_t lit = 0;
        for (int s = 0; s < lights; ++s)
            for (int c = 0; c < 3; ++c)
                for (int l = 0; l < G; ++l) {
                    const std::uint8_t value = l < used ? images[s][l][c] : 0;
                    intensity[s][c][l] = value;
                    if (value != 0) lit |= std::uint32_t{1} << s;
                }
        allLive = lit == (std::uint32_t{1} << lights) - 1;
        if (allLive) {
            liveCount = set.count;
            return;
        }
        for (std::size_t k = 0; k < set.count; ++k) {
            const std::array<int, 3>& triple = set.triples[k];
            if ((lit >> triple[0] | lit >> triple[1] | lit >> triple[2]) & 1)
                live[liveCount++] = static_cast<std::uint16_t>(k);
        }
    }
};

// Packs the candidates of one triple after another: lane l's valid values of component q go to
// out[q][i · G + l]. While every lane of a component has kept the same number of candidates,
// whole vectors are stored; the first lane that differs sends that component to the lane-by-lane
// packing.
class Packer {
  public:
    Packer(double* const out[3], int count[][3], int used, double validLimit)
        : m_out(out),
          m_count(count),
          m_used(used),
          m_usedBits((1 << used) - 1),
          m_limit(_mm256_set1_pd(validLimit)) {
        for (int q = 0; q < 3; ++q) m_uniform[q] = used == G;
        for (int l = 0; l < used; ++l) count[l][0] = count[l][1] = count[l][2] = 0;
    }
    void Put(int q, __m256d normal) {
        const int valid =
            _mm256_movemask_pd(_mm256_cmp_pd(normal, m_limit, _CMP_LT_OQ)) & m_usedBits;
        if (m_uniform[q]) {
            if (valid == m_usedBits) {
                _mm256_storeu_pd(m_out[q] + m_together[q]++ * G, normal);
                return;
            }
            if (valid == 0) return;
            m_uniform[q] = false;
            for (int l = 0; l < m_used; ++l) m_count[l][q] = m_together[q];
        }
        alignas(32) double lane[G];
        _mm256_store_pd(lane, normal);
        for (int l = 0; l < m_used; ++l)
            if (valid >> l & 1) m_out[q][m_count[l][q]++ * G + l] = lane[l];
    }
    // Where the candidates of component q of the next two triples go as one run of 2 · G values:
    // if both triples are valid in every lane (bits l and G + l of valid) and every lane has kept
    // the same count. Otherwise null, and they go through Put one after the other.
    double* TakeTwo(int q, int valid) {
        const int both = m_usedBits | m_usedBits << G;
        if (!m_uniform[q] || (valid & both) != both) return nullptr;
        double* const at = m_out[q] + m_together[q] * G;
        m_together[q] += 2;
        return at;
    }
    double Limit() const { return _mm256_cvtsd_f64(m_limit); }
    void Finish() {
        for (int q = 0; q < 3; ++q)
            if (m_uniform[q])
                for (int l = 0; l < m_used; ++l) m_count[l][q] = m_together[q];
    }

  private:
    double* const* m_out;
    int (*m_count)[3];
    int m_used;
    int m_usedBits;
    __m256d m_limit;
    int m_together[3] = {0, 0, 0};
    bool m_uniform[3];
};

}  // namespace

// One triple in a vector of four lanes.
namespace group_avx2 {
struct Pack : vector_pack::Avx2 {
    using Mask = V;
    static constexpr std::size_t kTriples = 1;
    struct At {
        const std::array<int, 3>* triple;
        const LightInverse* inverse;
    };
    static At Locate(const TripleSet& set, const GroupInput& in, std::size_t i) {
        const std::size_t k = in.Triple(i);
        return {&set.triples[k], &set.inverses[k]};
    }
    static V Inverse(const At& at, int r, int j) { return Set(at.inverse->row[r][j]); }
    static V Intensity(const GroupInput& in, const At& at, int c, int j) {
        return _mm256_load_pd(in.intensity[(*at.triple)[j]][c]);
    }
    static V DivOrZero(Mask m, V a, V b) { return Select(m, Div(a, b), Set(0.0)); }
    static V DivOr(Mask m, V a, V b, V other) { return Select(m, Div(a, b), other); }
    static void Store(Packer& packer, int q, V normal, V) { packer.Put(q, normal); }
};
#include "refinement/candidate_group_kernel.inc"
}  // namespace group_avx2
#include "basics/target_end.inc"

// The same with AVX-512: two triples side by side, one in each half of a vector, which the
// divider takes at nearly the rate of one. Each lane does the same operations as above.
// GCC 12 warns of the undefined upper halves inside its own AVX-512 headers.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "basics/avx512_begin.inc"
namespace {

__m512d Halves(__m256d low, __m256d high) {
    return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1);
}

// low in every lane of the lower half, high in every lane of the upper.
__m512d Halves(double low, double high) {
    return _mm512_mask_broadcastsd_pd(_mm512_set1_pd(low), 0xF0, _mm_set_sd(high));
}

// Two triples' candidates of component q, the first triple's in the lower half.
[[gnu::always_inline]] inline void PutTwo(Packer& packer, int q, __m512d normal, __m512d limit) {
    const int valid = _mm512_cmp_pd_mask(normal, limit, _CMP_LT_OQ);
    if (double* at = packer.TakeTwo(q, valid)) {
        _mm512_storeu_pd(at, normal);
        return;
    }
    packer.Put(q, _mm512_castpd512_pd256(normal));
    packer.Put(q, _mm512_extractf64x4_pd(normal, 1));
}

}  // namespace

// Two triples in a vector, one in each half.
namespace group_avx512 {
// The arithmetic of vector_pack::Avx512; the masks are the processor's own mask registers.
struct Pack : vector_pack::Avx512 {
    using Mask = __mmask8;
    static constexpr std::size_t kTriples = 2;
    struct At {
        const std::array<int, 3>* triple[2];
        const LightInverse* inverse[2];
    };
    static At Locate(const TripleSet& set, const GroupInput& in, std::size_t i) {
        const std::size_t k0 = in.Triple(i), k1 = in.Triple(i + 1);
        return {{&set.triples[k0], &set.triples[k1]}, {&set.inverses[k0], &set.inverses[k1]}};
    }
    static V Inverse(const At& at, int r, int j) {
        return Halves(at.inverse[0]->row[r][j], at.inverse[1]->row[r][j]);
    }
    static V Intensity(const GroupInput& in, const At& at, int c, int j) {
        return Halves(_mm256_load_pd(in.intensity[(*at.triple[0])[j]][c]),
                      _mm256_load_pd(in.intensity[(*at.triple[1])[j]][c]));
    }
    static Mask Greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static V DivOrZero(Mask m, V a, V b) { return _mm512_maskz_div_pd(m, a, b); }
    static V DivOr(Mask m, V a, V b, V other) { return _mm512_mask_div_pd(other, m, a, b); }
    static void Store(Packer& packer, int q, V normal, V limit) {
        PutTwo(packer, q, normal, limit);
    }
};
#include "refinement/candidate_group_kernel.inc"
}  // namespace group_avx512

namespace {

// Pairs of live triples while two are left, then the last one alone.
void SolveTriplePairs(const TripleSet& set, const GroupInput& in, double epsilon, double unformed,
                      Packer& packer) {
    const std::size_t paired =
        group_avx512::Solve(set, in, 0, in.liveCount, epsilon, unformed, packer);
    group_avx2::Solve(set, in, paired, in.liveCount, epsilon, unformed, packer);
}

}  // namespace
#include "basics/target_end.inc"
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

void SolveCandidateGroup(const TripleSet& set, const PixelTriple* const images[], int used,
                         int lanes, double epsilon, double unformed, double validLimit,
                         SimdLevel level, double* const out[3], int count[][3]) {
#if defined(TEVRA_VECTOR_PACKS)
    if (level >= SimdLevel::Avx2 && lanes == kCandidateLanes) {
        int lights = 0;
        for (std::size_t k = 0; k < set.count; ++k)
            lights = std::max(lights, set.triples[k][2] + 1);
        if (lights <= kMostLights && set.count <= static_cast<std::size_t>(kMostTriples)) {
            const GroupInput in(set, images, lights, used);
            Packer packer(out, count, used, validLimit);
            if (level == SimdLevel::Avx512)
                SolveTriplePairs(set, in, epsilon, unformed, packer);
            else
                group_avx2::Solve(set, in, 0, in.liveCount, epsilon, unformed, packer);
            packer.Finish();
            return;
        }
    }
#endif
    SolveOneByOne(set, images, used, lanes, epsilon, unformed, validLimit,
                  lanes == kCandidateLanes ? level : SimdLevel::Sse2, out, count);
}

}  // namespace tevra
