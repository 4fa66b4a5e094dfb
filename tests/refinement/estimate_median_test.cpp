#include "refinement/estimate_median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "reference/literal_median.h"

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

// Samples like Iterate's: a few spread values, then neighbour values repeated, with many exact
// and near ties, signed zeros and the odd value that is not a number; in both ranges and of
// every length up to 130.
TEST(EstimateMedianTest, AgreesBitForBitWithTheLiteralRule) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> sample;
    for (int trial = 0; trial < 20000; ++trial) {
        const bool normal = trial % 2 == 1;
        const double low = normal ? -1 : 0, high = normal ? 1 : 256;
        const int spread = static_cast<int>(rng() % 121);
        const int neighbours = static_cast<int>(rng() % 5);
        const int repeat = static_cast<int>(rng() % 4);
        sample.clear();
        const double centre = low + (high - low) * unit(rng);
        for (int i = 0; i < spread; ++i) {
            double v = centre + (high - low) * 0.2 * (unit(rng) - 0.5) * (rng() % 3);
            if (rng() % 8 == 0) v = low + (high - low) * unit(rng);  // outliers
            if (rng() % 6 == 0 && !sample.empty()) v = sample[rng() % sample.size()];
            if (rng() % 40 == 0) v = (rng() % 2) ? 0.0 : -0.0;  // signed zeros as nearest values
            if (rng() % 500 == 0) v = std::nan("");
            sample.push_back(v);
        }
        for (int i = 0; i < neighbours; ++i) {
            const double v = centre + (high - low) * 0.01 * (unit(rng) - 0.5);
            for (int r = 0; r < repeat; ++r) sample.push_back(v);
        }
        const int count = static_cast<int>(sample.size());
        const double expected = reference::LiteralMedian(sample.data(), count, low, high);
        const double result = EstimateMedian(sample.data(), count, low, high);
        ASSERT_EQ(std::memcmp(&expected, &result, sizeof result), 0)
            << "trial " << trial << " count " << count << ": " << expected << " vs " << result;
    }
}

}  // namespace
}  // namespace tevra
