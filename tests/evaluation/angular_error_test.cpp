/*
 * Feeds AngularErrors five hand-made pixels in a single row, checks each angle in degrees, and
 * passes the result to SummariseErrors. The fifth pixel has no true normal and gives NaN, which
 * the summary must skip. A mask and an empty input then check the other ways to a count.
 */
#include "evaluation/angular_error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevra {
namespace {

Vec3Map OneRow(std::vector<Vec3> normals) {
    Vec3Map map;
    map.Allocate(static_cast<int>(normals.size()), 1);
    for (std::size_t x = 0; x < normals.size(); ++x) map[static_cast<int>(x)][0] = normals[x];
    return map;
}

TEST(AngularErrorTest, AnglesMaskAndStatistics) {
    const double s = std::sqrt(0.5);
    const Vec3Map truth = OneRow({{{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 0}}});
    // The first vector has length 2: only its direction may count.
    const Vec3Map estimate =
        OneRow({{{0, 0, 2}}, {{s, 0, s}}, {{1, 0, 0}}, {{0, 0, 0}}, {{1, 0, 0}}});
    // Without a mask the background (true normal 0) is left out; a zero estimate counts 180°.
    const std::vector<double> errors = AngularErrors(estimate, truth, {});
    EXPECT_NEAR(errors[0], 0.0, 1e-12);
    EXPECT_NEAR(errors[1], 45.0, 1e-12);
    EXPECT_NEAR(errors[2], 90.0, 1e-12);
    EXPECT_EQ(errors[3], 180.0);
    EXPECT_TRUE(std::isnan(errors[4]));
    // Four angles remain: mean (0 + 45 + 90 + 180) / 4 = 78.75, median (45 + 90) / 2 = 67.5.
    const AngularErrorStats stats = SummariseErrors(errors);
    EXPECT_EQ(stats.count, 4u);
    EXPECT_NEAR(stats.mean, 78.75, 1e-12);
    EXPECT_NEAR(stats.median, 67.5, 1e-12);
    EXPECT_NEAR(stats.p90, 90.0 + 0.7 * 90.0, 1e-12);  // rank 2.7 between 90 and 180
    // A mask chooses the pixels instead.
    const AngularErrorStats masked =
        SummariseErrors(AngularErrors(estimate, truth, {0, 1, 0, 0, 0}));
    EXPECT_EQ(masked.count, 1u);
    EXPECT_NEAR(masked.mean, 45.0, 1e-12);
    EXPECT_EQ(SummariseErrors({}).count, 0u);
}

}  // namespace
}  // namespace tevra
