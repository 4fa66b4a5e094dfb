#include "refinement/estimate_median.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tevra {
namespace {

struct MedianCase {
    std::string name;
    std::vector<double> values;
    double low, high;
    double expected;
    double tolerance;  // 0: exact
};

constexpr double kAlbedoLow = 0.0, kAlbedoHigh = 256.0;

TEST(EstimateMedianTest, KnownSamples) {
    const std::vector<MedianCase> cases = {
        {"empty", {}, kAlbedoLow, kAlbedoHigh, 0.0, 0},
        {"empty normal range", {}, -1, 1, 0.0, 0},
        {"one value", {42.5}, kAlbedoLow, kAlbedoHigh, 42.5, 0},
        {"two values", {3, 7}, kAlbedoLow, kAlbedoHigh, 5.0, 0},
        {"three ascending", {10, 20, 30}, kAlbedoLow, kAlbedoHigh, 30.0, 0},
        {"three descending", {30, 20, 10}, kAlbedoLow, kAlbedoHigh, 10.0, 0},
        {"three mixed", {10, 30, 20}, kAlbedoLow, kAlbedoHigh, 20.0, 0},
        {"three in normal range", {0.9, -0.5, 0.1}, -1, 1, 0.1, 0},
        {"four values", {10, 20, 30, 40}, kAlbedoLow, kAlbedoHigh, 25.0, 0},
        {"four values reordered", {40, 20, 30, 10}, kAlbedoLow, kAlbedoHigh, 25.0, 0},
        {"five, start balanced", {50, 10, 20, 30, 40}, kAlbedoLow, kAlbedoHigh, 40.0, 0},
        {"four normal components", {0.2, 0.6, 0.4, 0.3}, -1, 1, 0.35, 1e-15},
        {"five, one step", {10, 20, 30, 40, 50}, kAlbedoLow, kAlbedoHigh, 20.7053, 5e-5},
        {"six, ten steps", {100, 101, 102, 103, 104, 5}, kAlbedoLow, kAlbedoHigh, 59.5645, 5e-5},
    };
    for (const MedianCase& c : cases) {
        const double result =
            EstimateMedian(c.values.data(), static_cast<int>(c.values.size()), c.low, c.high);
        if (c.tolerance == 0)
            EXPECT_EQ(result, c.expected) << c.name;
        else
            EXPECT_NEAR(result, c.expected, c.tolerance) << c.name;
    }
}

// The result is a function of the sample alone: nothing is kept between calls, and the sample
// is only read.
TEST(EstimateMedianTest, ReadsOnlyTheSampleAndKeepsNoState) {
    const std::vector<double> sample = {100, 101, 102, 103, 104, 5};
    std::vector<double> copy = sample;
    const double first = EstimateMedian(copy.data(), 6, 0, 256);
    EstimateMedian(std::vector<double>{1, 2, 3, 4}.data(), 4, 0, 256);
    EXPECT_EQ(EstimateMedian(copy.data(), 6, 0, 256), first);
    EXPECT_EQ(copy, sample);
    // Only the first `count` values are read.
    std::vector<double> longer = {10, 20, 30, 40, 1e9};
    EXPECT_EQ(EstimateMedian(longer.data(), 4, 0, 256), 25.0);
}

}  // namespace
}  // namespace tevra
