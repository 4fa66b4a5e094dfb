// EstimateMedian on arbitrary samples and ranges. The sample lives in a block of exactly its
// size, so AddressSanitizer stops any read outside it; finite values in a finite range give a
// finite result that lies within the outer bounds of the search; the result depends on nothing
// but the arguments.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "refinement/estimate_median.h"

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
