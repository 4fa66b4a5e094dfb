// EstimateMedian on samples near the ends of the double range: every midpoint it takes stays
// finite, and samples of ordinary size keep their exact results.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "refinement/estimate_median.h"

namespace tevra {
namespace {

struct MedianCase {
    const char* name;
    std::vector<double> sample;
    double low, high;
    double expected;
};

void PrintTo(const MedianCase& c, std::ostream* out) { *out << c.name; }

const MedianCase kCases[] = {
    // The plain (a + b) × 0.5 of these overflows to −∞.
    {"TwoValuesNearTheLowestDouble", {-DBL_MAX, -5.4874634545526703e303}, 0, 256,
     -DBL_MAX * 0.5 + -5.4874634545526703e303 * 0.5},
    {"TwoLargestDoubles", {DBL_MAX, DBL_MAX}, -1, 1, DBL_MAX},
    // Ordinary samples are untouched.
    {"TwoOrdinaryValues", {3, 7}, 0, 256, 5},
    {"FourOrdinaryValues", {10, 20, 30, 40}, 0, 256, 25},
};

class MedianExtremeTest : public ::testing::TestWithParam<MedianCase> {};

TEST_P(MedianExtremeTest, GivesAFiniteMidpoint) {
    const MedianCase& c = GetParam();
    const double result =
        EstimateMedian(c.sample.data(), static_cast<int>(c.sample.size()), c.low, c.high);
    EXPECT_TRUE(std::isfinite(result)) << result;
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MedianExtremeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tevra
