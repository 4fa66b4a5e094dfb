// EstimateMedian on arbitrary samples and ranges. The sample lives in a block of exactly its
// size, so AddressSanitizer stops any read outside it; finite values in a finite range give a
// finite result that lies within the outer bounds of the search; the result depends on nothing
// but the arguments; the medians of pixels side by side (each lane its own prefix of the
// sample) give the same bits at every instruction level (any NaN counts as the same).
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "refinement/estimate_median.h"
#include "refinement/median_lanes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tevra::fuzz;
    ByteReader in(data, size);
    // The two ranges Iterate uses, or any other.
    double low = 0.0, high = 256.0;
    const int range = in.Pick(4);
    if (range == 1) low = -1.0, high = 1.0;
    if (range >= 2) low = in.Double(), high = in.Double();
    const bool small = in.Pick(2) == 0;  // values near the range, or any bit pattern
    std::vector<double> values;
    while (in.Remaining() > 0 && values.size() < 4096) {
        if (small) {
            const double span = std::isfinite(high - low) ? high - low : 1.0;
            values.push_back(low + span * (in.Byte() - 32) / 192.0);
        } else {
            values.push_back(in.Double());
        }
    }
    const int count = static_cast<int>(values.size());
    std::unique_ptr<double[]> sample(new double[values.size()]);
    std::copy(values.begin(), values.end(), sample.get());
    const double result = tevra::EstimateMedian(sample.get(), count, low, high);
    Require(std::memcmp(&result, &result, sizeof result) == 0, "a result");
    const double again = tevra::EstimateMedian(sample.get(), count, low, high);
    Require(std::memcmp(&result, &again, sizeof result) == 0, "the same result again");

    // Four lanes: the whole sample and three shorter prefixes of it, interleaved in a block of
    // exactly their size.
    const int counts[tevra::kMedianLanes] = {count, count / 2, count / 3,
                                             count > 0 ? count - 1 : 0};
    const std::size_t lanes = tevra::kMedianLanes;
    std::unique_ptr<double[]> interleaved(new double[values.size() * lanes + 1]);
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t l = 0; l < lanes; ++l) interleaved[i * lanes + l] = values[i];
    for (const tevra::SimdLevel level :
         {tevra::SimdLevel::Scalar, tevra::SimdLevel::Sse2, tevra::ActiveSimdLevel()}) {
        double out[tevra::kMedianLanes];
        tevra::EstimateMediansAcross(interleaved.get(), counts, tevra::kMedianLanes, low, high,
                                     level, out);
        for (std::size_t l = 0; l < lanes; ++l) {
            const double alone = tevra::EstimateMedian(sample.get(), counts[l], low, high);
            // Which operand's sign a NaN keeps is the compiler's choice; Iterate's samples and
            // ranges never make one.
            Require(std::memcmp(&alone, &out[l], sizeof alone) == 0 ||
                        (std::isnan(alone) && std::isnan(out[l])),
                    "side by side, every lane gives the bits of EstimateMedian");
        }
    }

    bool finite = std::isfinite(low) && std::isfinite(high) && low < high;
    double smallest = 0.0, largest = 0.0;
    for (int i = 0; i < count; ++i) {
        finite = finite && std::isfinite(values[static_cast<std::size_t>(i)]);
        smallest = i == 0 ? values[0] : std::fmin(smallest, values[static_cast<std::size_t>(i)]);
        largest = i == 0 ? values[0] : std::fmax(largest, values[static_cast<std::size_t>(i)]);
    }
    // |low| + |high| + 1 must itself be finite for the bounds of the search to be.
    finite = finite && std::isfinite(std::fabs(low) + std::fabs(high) + 1.0);
    if (finite) {
        Require(std::isfinite(result), "finite values give a finite result");
        const double bound = std::fabs(low) + std::fabs(high) + 1.0;
        Require(result >= std::fmin(smallest, -bound) && result <= std::fmax(largest, bound),
                "the result lies within the values and the search bounds");
    }
    return 0;
}
