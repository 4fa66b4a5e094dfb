#include "refinement/median_lanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "basics/vector_pack.h"
#include "refinement/estimate_median.h"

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

#if defined(TEVRA_VECTOR_PACKS)

#include "basics/avx2_begin.inc"
namespace lanes_avx2 {
using Pack = vector_pack::Avx2;
#include "refinement/median_lanes_kernel.inc"
}  // namespace lanes_avx2
#include "basics/target_end.inc"

#endif

void EstimateMediansAcross(const double* values, const int* counts, int lanes, double low,
                           double high, SimdLevel level, double* out) {
#if defined(TEVRA_VECTOR_PACKS)
    if (level >= SimdLevel::Avx2 && lanes == 4) {
        lanes_avx2::Medians(values, counts, lanes, 0, low, high, out);
        return;
    }
#endif
    MediansOneByOne(values, counts, lanes, low, high, level != SimdLevel::Scalar, out);
}

}  // namespace tevra
