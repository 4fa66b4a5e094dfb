// The numeric routines of Iterate near the ends of the double range: EstimateMedian's midpoints
// and the blends with the neighbour mean stay finite and keep their direction, and ordinary
// values keep their exact results.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "refinement/estimate_median.h"
#include "refinement/normal_rule.h"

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
    {"TwoValuesNearTheLowestDouble",
     {-DBL_MAX, -5.4874634545526703e303},
     0,
     256,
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

struct AlbedoBlendCase {
    const char* name;
    double median, mean, weight, expected;
};

void PrintTo(const AlbedoBlendCase& c, std::ostream* out) { *out << c.name; }

const AlbedoBlendCase kAlbedoBlends[] = {
    {"OrdinaryWeight", 100, 200, 1.0, (100 + 1.0 * 200) / 2.0},
    {"ZeroWeight", 100, 200, 0.0, 100},
    // weight × mean overflows; the blend is all but the mean.
    {"WeightNearTheLargestDouble", 100, 200, 1e308,
     100 / (1e308 + 1.0) + 200 * (1e308 / (1e308 + 1.0))},
    {"InfiniteWeight", 100, 200, INFINITY, 200},
};

class AlbedoBlendTest : public ::testing::TestWithParam<AlbedoBlendCase> {};

TEST_P(AlbedoBlendTest, IsFiniteAndBetweenMedianAndMean) {
    const AlbedoBlendCase& c = GetParam();
    const double result = BlendAlbedo(c.median, c.mean, c.weight);
    EXPECT_EQ(result, c.expected);
    EXPECT_GE(result, 100);
    EXPECT_LE(result, 200);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlbedoBlendTest, ::testing::ValuesIn(kAlbedoBlends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NormalBlendTest, AnInfiniteWeightLeavesTheDirectionOfTheMean) {
    const double medians[3] = {0.6, 0.0, 0.8};
    const double means[3] = {0.0, 0.6, 0.8};
    double v[3];
    for (int q = 0; q < 3; ++q) v[q] = BlendNormalComponent(medians[q], means[q], INFINITY, false);
    const Vec3 n = FinishNormal(v, Vec3{{0, 0, 1}}, 1e-15);
    EXPECT_EQ(n[0], 0.0);
    EXPECT_DOUBLE_EQ(n[1], 0.6);
    EXPECT_DOUBLE_EQ(n[2], 0.8);
    // Without any mean direction the medians decide.
    for (int q = 0; q < 3; ++q) v[q] = BlendNormalComponent(medians[q], 0.0, INFINITY, true);
    const Vec3 m = FinishNormal(v, Vec3{{0, 0, 1}}, 1e-15);
    EXPECT_DOUBLE_EQ(m[0], 0.6);
    EXPECT_DOUBLE_EQ(m[2], 0.8);
}

TEST(NormalBlendTest, ABlendTooLongToSquareKeepsItsDirection) {
    // What a mean weight of 1e308 gives: each square overflows.
    const double v[3] = {0.6e308, 0.0, 0.8e308};
    const Vec3 n = FinishNormal(v, Vec3{{0, 0, 1}}, 1e-15);
    EXPECT_DOUBLE_EQ(n[0], 0.6);
    EXPECT_EQ(n[1], 0.0);
    EXPECT_DOUBLE_EQ(n[2], 0.8);
}

TEST(NormalBlendTest, ABlendThatIsNotANumberKeepsTheCurrentNormal) {
    const double v[3] = {NAN, 0.0, 1.0};
    const Vec3 current{{0.0, 0.6, 0.8}};
    const Vec3 n = FinishNormal(v, current, 1e-15);
    EXPECT_EQ(n[1], 0.6);
    EXPECT_EQ(n[2], 0.8);
}

}  // namespace
}  // namespace tevra
