// EstimateMedian for several pixels at once: one pixel per vector lane, each lane with its own
// sample and count, every lane's arithmetic the same operations in the same order as
// EstimateMedian's, so the results are the same bits at every instruction level. Lanes of two
// doubles (SSE2) lose more to lanes that finish early than they gain, so only AVX2 runs lanes.
#pragma once

#include "basics/simd_level.h"

namespace tevra {

// Pixels whose samples are estimated together.
inline constexpr int kMedianLanes = 4;

// The samples of `lanes` pixels (1..kMedianLanes), interleaved: value i of lane l is
// values[i * lanes + l], for i < counts[l]. Writes EstimateMedian(lane's values, counts[l], low,
// high) to out[l]. With AVX2 and 4 lanes the lanes run side by side; otherwise each lane is
// estimated on its own (two values per instruction with SSE2, one at the scalar level).
void EstimateMediansAcross(const double* values, const int* counts, int lanes, double low,
                           double high, SimdLevel level, double* out);

}  // namespace tevra
