#include "estimation/median_triple.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) && !defined(TEVRA_SCALAR_ONLY)
#include <emmintrin.h>
#endif

#include "basics/vector_pack.h"

namespace tevra {

int MedianTripleFirst(int n) {
    const int first = (n - 5) / 2;
    return first < 0 ? 0 : first;
}

void TripleInverseTable::Build(const Vec3* lights, int n, double epsilon) {
    m_count = n > 0 ? n : 0;
    const auto size = static_cast<std::size_t>(m_count) * m_count * m_count;
    m_inverses.assign(size, LightInverse{});
    m_valid.assign(size, 0);
    for (int j0 = 0; j0 < m_count; ++j0)
        for (int j1 = 0; j1 < m_count; ++j1)
            for (int j2 = 0; j2 < m_count; ++j2) {
                if (j0 == j1 || j0 == j2 || j1 == j2) continue;
                const auto at = static_cast<std::size_t>((j0 * m_count + j1) * m_count + j2);
                m_valid[at] =
                    InvertLightTriple(lights[j0], lights[j1], lights[j2], epsilon, m_inverses[at]);
            }
}

namespace {

// A pixel's brightness order reduced to what the estimate reads: the widened keys (below) at
// sorted positions first, first + 1, first + 2 and n − 1.
struct SortedPick {
    int at[4];
};

// The key red² + green² + blue² widened by the image number, key · 16 + i. Widened keys are all
// different and order exactly as the stable sort of the keys does (equal keys keep the lower
// image first); the image is the remainder, the key the quotient.
inline int WidenedKey(const PixelTriple& s, int i) {
    return (s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) * kMaxMeasurements + i;
}

// Insertion sort of the widened keys of pixels p0 and p1: each new entry sinks into the sorted
// part by compare-exchanges, without branches, since brightness orders are too irregular to
// predict. N > 0 fixes the count at compile time so that the slots stay in registers; N = 0
// takes it from n. Needs first + 3 ≤ n.
#if defined(__SSE2__) && !defined(TEVRA_SCALAR_ONLY)

template <int N>
void SortTwo(const PixelTriple* const* images, int p0, int p1, int n, int first, SortedPick& pick0,
             SortedPick& pick1) {
    if constexpr (N > 0) n = N;
    // Two pixels side by side; the keys are integers below 2^22, exact in a double.
    __m128d sorted[kMaxMeasurements];
#pragma GCC unroll 16
    for (int i = 0; i < n; ++i) {
        sorted[i] = _mm_set_pd(WidenedKey(images[i][p1], i), WidenedKey(images[i][p0], i));
#pragma GCC unroll 16
        for (int q = i; q > 0; --q) {
            const __m128d lower = _mm_min_pd(sorted[q - 1], sorted[q]);
            sorted[q] = _mm_max_pd(sorted[q - 1], sorted[q]);
            sorted[q - 1] = lower;
        }
    }
    const int positions[4] = {first, first + 1, first + 2, n - 1};
    for (int t = 0; t < 4; ++t) {
        const __m128d v = sorted[positions[t]];
        pick0.at[t] = static_cast<int>(_mm_cvtsd_f64(v));
        pick1.at[t] = static_cast<int>(_mm_cvtsd_f64(_mm_unpackhi_pd(v, v)));
    }
}

#else

template <int N>
void SortOne(const PixelTriple* const* images, int p, int n, int first, SortedPick& pick) {
    if constexpr (N > 0) n = N;
    int sorted[kMaxMeasurements];
#pragma GCC unroll 16
    for (int i = 0; i < n; ++i) {
        sorted[i] = WidenedKey(images[i][p], i);
#pragma GCC unroll 16
        for (int q = i; q > 0; --q) {
            const int lower = sorted[q - 1] < sorted[q] ? sorted[q - 1] : sorted[q];
            sorted[q] = sorted[q - 1] < sorted[q] ? sorted[q] : sorted[q - 1];
            sorted[q - 1] = lower;
        }
    }
    const int positions[4] = {first, first + 1, first + 2, n - 1};
    for (int t = 0; t < 4; ++t) pick.at[t] = sorted[positions[t]];
}

template <int N>
void SortTwo(const PixelTriple* const* images, int p0, int p1, int n, int first, SortedPick& pick0,
             SortedPick& pick1) {
    SortOne<N>(images, p0, n, first, pick0);
    SortOne<N>(images, p1, n, first, pick1);
}

#endif

// The guards of the sort on one pixel's pick; the chosen images go to chosen.
PixelOutcome CheckPick(const SortedPick& pick, int n, int chosen[3]) {
    for (int t = 0; t < 3; ++t) chosen[t] = pick.at[t] % kMaxMeasurements;
    if (chosen[0] == chosen[1] || chosen[0] == chosen[2] || chosen[1] == chosen[2])
        return PixelOutcome::SortFault;
    for (int t = 0; t < 3; ++t)
        if (chosen[t] < 0 || chosen[t] >= n) return PixelOutcome::SortFault;
    int key[4];
    for (int t = 0; t < 4; ++t) key[t] = pick.at[t] / kMaxMeasurements;
    if (!(key[0] <= key[1] && key[1] <= key[2] && key[2] <= key[3])) return PixelOutcome::SortFault;
    return PixelOutcome::Done;
}

// Fewer measurements than the triple's last position can never fill its slots.
bool TripleFits(const MedianTripleSetup& setup) {
    return setup.n >= 0 && setup.n <= kMaxMeasurements && setup.first >= 0 &&
           setup.first + 2 < setup.n;
}

}  // namespace

PixelOutcome SelectMedianTriple(const PixelTriple* samples, const MedianTripleSetup& setup,
                                int chosen[3]) {
    if (!TripleFits(setup)) return PixelOutcome::SortFault;
    const PixelTriple* images[kMaxMeasurements];
    for (int i = 0; i < setup.n; ++i) images[i] = samples + i;
    SortedPick pick, unused;
    SortTwo<0>(images, 0, 0, setup.n, setup.first, pick, unused);
    return CheckPick(pick, setup.n, chosen);
}

namespace {

constexpr int kLanes = kMedianTripleBatch;

// The inputs of a batch, one lane per pixel, laid out so that the arithmetic below runs on
// whole rows of lanes with no branches.
struct Lanes {
    double intensity[3][3][kLanes];  // [channel][triple member][lane]
    double inverse[3][3][kLanes];    // [row][column][lane] of the inverse light matrix
    double light[3][3][kLanes];      // [triple member][component][lane]
};

// The weighted normal vote and the albedo of every lane. The arithmetic is that of VoteNormal
// for the normal, operation for operation and in the same order, so every version gives the same
// bits: the kernel of solve_lanes_kernel.inc two, four or eight lanes per instruction, or the plain
// one.
#if defined(TEVRA_VECTOR_PACKS)

namespace lanes_sse2 {
using Pack = vector_pack::Sse2;
#include "estimation/solve_lanes_kernel.inc"
}  // namespace lanes_sse2
using lanes_sse2::SolveLanes;

#else

void SolveLanes(const Lanes& in, double epsilon, double normal[3][kLanes],
                double albedo[3][kLanes]) {
    for (int l = 0; l < kLanes; ++l) {
        double acc[3] = {0.0, 0.0, 0.0};
        for (int k = 0; k < 3; ++k) {
            const auto& i = in.intensity[k];
            const double mean = (i[0][l] + i[1][l] + i[2][l]) / 3.0;
            const double weight = mean * mean;
            double s[3];
            for (int r = 0; r < 3; ++r)
                s[r] = in.inverse[r][0][l] * i[0][l] + in.inverse[r][1][l] * i[1][l] +
                       in.inverse[r][2][l] * i[2][l];
            const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
            if (length > epsilon)
                for (int r = 0; r < 3; ++r) acc[r] += weight * s[r] / length;
        }
        const double length = std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2]);
        const bool formed = length > epsilon;
        double n[3] = {0.0, 0.0, 1.0};
        if (formed)
            for (int r = 0; r < 3; ++r) n[r] = acc[r] / length;
        for (int r = 0; r < 3; ++r) normal[r][l] = n[r];
        double facing[3];
        for (int t = 0; t < 3; ++t)
            facing[t] =
                in.light[t][0][l] * n[0] + in.light[t][1][l] * n[1] + in.light[t][2][l] * n[2];
        for (int k = 0; k < 3; ++k) {
            const auto& i = in.intensity[k];
            double ratio[3], square[3];
            for (int t = 0; t < 3; ++t) {
                ratio[t] = i[t][l] / facing[t];
                square[t] = i[t][l] * i[t][l];
            }
            const double sum = square[0] + square[1] + square[2];
            // Negative (a light facing away) or NaN ratios, or no light at all, give 0.
            const bool usable =
                ratio[0] >= 0.0 && ratio[1] >= 0.0 && ratio[2] >= 0.0 && !(sum <= epsilon);
            double value =
                (ratio[0] * square[0] + ratio[1] * square[1] + ratio[2] * square[2]) / sum;
            value = value < 1.0 ? 1.0 : value;
            value = value > 255.0 ? 255.0 : value;
            albedo[k][l] = usable ? value : 0.0;
        }
    }
}

#endif

#if defined(TEVRA_VECTOR_PACKS)

// The same kernels four lanes per instruction.
#include "basics/avx2_begin.inc"

static_assert(sizeof(PixelTriple) == 3, "eight pixels are 24 bytes");

// Where each of eight pixels' channel c lies in their 24 bytes: byte 3l + c of bytes 0..15 or
// of bytes 16..23, for the shuffles below (−1: none).
constexpr std::int8_t kChannelBytes[3][2][16] = {
    {{0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, -1, 2, 5, -1, -1, -1, -1, -1, -1, -1, -1}},
    {{1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, 0, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1}},
    {{2, 5, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, 1, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1}},
};

// The widened keys of eight consecutive pixels of image i (WidenedKey), from their 24 bytes.
[[gnu::always_inline]] inline void WidenedKeysOfEight(const PixelTriple* pixels, int i,
                                                      double* keys) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i high = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + 16));
    __m256i sum = _mm256_setzero_si256();
    for (int c = 0; c < 3; ++c) {
        const __m128i fromLow =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kChannelBytes[c][0]));
        const __m128i fromHigh =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kChannelBytes[c][1]));
        const __m256i v = _mm256_cvtepu8_epi32(
            _mm_or_si128(_mm_shuffle_epi8(low, fromLow), _mm_shuffle_epi8(high, fromHigh)));
        sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(v, v));
    }
    const __m256i key = _mm256_add_epi32(_mm256_slli_epi32(sum, 4), _mm256_set1_epi32(i));
    _mm256_storeu_pd(keys, _mm256_cvtepi32_pd(_mm256_castsi256_si128(key)));
    _mm256_storeu_pd(keys + 4, _mm256_cvtepi32_pd(_mm256_extracti128_si256(key, 1)));
}

namespace lanes_avx2 {
using Pack = vector_pack::Avx2;
#include "estimation/solve_lanes_kernel.inc"
#include "estimation/sort_lanes_kernel.inc"
}  // namespace lanes_avx2

#include "basics/target_end.inc"

// The same kernels eight lanes per instruction: one vector holds the whole batch, so the
// divider takes twice the lanes of AVX2 at nearly the same rate.
#include "basics/avx512_begin.inc"
namespace lanes_avx512 {
using Pack = vector_pack::Avx512;
#include "estimation/solve_lanes_kernel.inc"
#include "estimation/sort_lanes_kernel.inc"
}  // namespace lanes_avx512
#include "basics/target_end.inc"

#endif

// Whether every measurement of pixels 0..count − 1 is black (the usual background).
bool AllBlack(const PixelTriple* const* images, int n, int count) {
    int any = 0;
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < count; ++p) {
            const PixelTriple& s = images[i][p];
            any |= s[0] | s[1] | s[2];
        }
    return any == 0;
}

// What a pixel whose chosen intensities are all 0 ends with.
void WriteBlack(Vec3* normals, Vec3* albedos, int count) {
    for (int l = 0; l < count; ++l) {
        normals[l] = Vec3{{0.0, 0.0, 1.0}};
        albedos[l] = Vec3{};
    }
}

// EstimateMedianTriples with the measurement count N fixed at compile time (0: setup.n).
template <int N>
int EstimateBatch(const PixelTriple* const* images, int count, const MedianTripleSetup& setup,
                  Vec3* normals, Vec3* albedos, PixelOutcome& failure) {
    const int n = N > 0 ? N : setup.n;
    if (!TripleFits(setup)) {
        failure = PixelOutcome::SortFault;
        return 0;
    }
    if (AllBlack(images, n, count)) {
        // Equal keys keep the images in order, so every pixel chooses first, first + 1 and
        // first + 2, and its zero intensities make every solve vanish, which leaves exactly
        // (0, 0, 1) and +0 whatever the lights: only the lights need checking.
        const int f = setup.first;
        if (setup.inverses->Find(f, f + 1, f + 2) == nullptr) {
            failure = PixelOutcome::DegenerateLights;
            return 0;
        }
        WriteBlack(normals, albedos, count);
        return count;
    }
    SortedPick picks[kLanes];
#if defined(TEVRA_VECTOR_PACKS)
    if (setup.level >= SimdLevel::Avx512)
        lanes_avx512::SortLanes<N>(images, count, n, setup.first, picks);
    else if (setup.level >= SimdLevel::Avx2)
        lanes_avx2::SortLanes<N>(images, count, n, setup.first, picks);
    else
#endif
        for (int l = 0; l < count; l += 2)
            SortTwo<N>(images, l, l + 1 < count ? l + 1 : l, n, setup.first, picks[l],
                       picks[l + 1 < kLanes ? l + 1 : l]);
    Lanes lanes;
    int lit = 0;  // any chosen intensity above 0
    int ready = 0;
    for (; ready < count; ++ready) {
        int j[3];
        PixelOutcome outcome = CheckPick(picks[ready], n, j);
        const LightInverse* inverse = nullptr;
        if (outcome == PixelOutcome::Done) {
            inverse = setup.inverses->Find(j[0], j[1], j[2]);
            if (inverse == nullptr) outcome = PixelOutcome::DegenerateLights;
        }
        if (outcome != PixelOutcome::Done) {
            failure = outcome;
            break;
        }
        for (int t = 0; t < 3; ++t)
            for (int c = 0; c < 3; ++c) {
                lit |= images[j[t]][ready][c];
                lanes.intensity[c][t][ready] = images[j[t]][ready][c];
                lanes.inverse[t][c][ready] = inverse->row[t][c];
                lanes.light[t][c][ready] = setup.lights[j[t]][c];
            }
    }
    if (ready == 0) return 0;
    if (lit == 0) {
        // Black where it counts: the solve would leave (0, 0, 1) and +0, as above.
        WriteBlack(normals, albedos, ready);
        return ready;
    }
    // Lanes without a pixel are solved too, on zeros, and then dropped.
    for (int l = ready; l < kLanes; ++l)
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                lanes.intensity[a][b][l] = lanes.inverse[a][b][l] = lanes.light[a][b][l] = 0.0;
    double normal[3][kLanes];
    double albedo[3][kLanes];
#if defined(TEVRA_VECTOR_PACKS)
    if (setup.level >= SimdLevel::Avx512)
        lanes_avx512::SolveLanes(lanes, setup.epsilon, normal, albedo);
    else if (setup.level >= SimdLevel::Avx2)
        lanes_avx2::SolveLanes(lanes, setup.epsilon, normal, albedo);
    else
#endif
        SolveLanes(lanes, setup.epsilon, normal, albedo);
    for (int l = 0; l < ready; ++l)
        for (int c = 0; c < 3; ++c) {
            normals[l][c] = normal[c][l];
            albedos[l][c] = albedo[c][l];
        }
    return ready;
}

}  // namespace

int EstimateMedianTriples(const PixelTriple* const* images, int count,
                          const MedianTripleSetup& setup, Vec3* normals, Vec3* albedos,
                          PixelOutcome& failure) {
    count = std::clamp(count, 0, kLanes);
    if (count == 0) return 0;
    if (setup.n < 0 || setup.n > kMaxMeasurements) {
        failure = PixelOutcome::SortFault;
        return 0;
    }
    // The usual counts get a sort with its slots in registers.
    switch (setup.n) {
        case 3:
            return EstimateBatch<3>(images, count, setup, normals, albedos, failure);
        case 4:
            return EstimateBatch<4>(images, count, setup, normals, albedos, failure);
        case 5:
            return EstimateBatch<5>(images, count, setup, normals, albedos, failure);
        case 6:
            return EstimateBatch<6>(images, count, setup, normals, albedos, failure);
        case 7:
            return EstimateBatch<7>(images, count, setup, normals, albedos, failure);
        case 8:
            return EstimateBatch<8>(images, count, setup, normals, albedos, failure);
        case 9:
            return EstimateBatch<9>(images, count, setup, normals, albedos, failure);
        case 10:
            return EstimateBatch<10>(images, count, setup, normals, albedos, failure);
        default:
            return EstimateBatch<0>(images, count, setup, normals, albedos, failure);
    }
}

PixelOutcome EstimateMedianTriple(const PixelTriple* samples, const MedianTripleSetup& setup,
                                  Vec3& normal, Vec3& albedo) {
    PixelOutcome failure = PixelOutcome::Done;
    if (setup.n < 0 || setup.n > kMaxMeasurements) return PixelOutcome::SortFault;
    const PixelTriple* images[kMaxMeasurements];
    for (int i = 0; i < setup.n; ++i) images[i] = samples + i;
    EstimateMedianTriples(images, 1, setup, &normal, &albedo, failure);
    return failure;
}

}  // namespace tevra
