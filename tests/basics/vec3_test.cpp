#include "basics/vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevra {
namespace {

// The kernels' results are pinned byte for byte, so the operations must round exactly as the
// sums written out from x to z do; these values round differently in any other order.
TEST(Vec3Test, DotAndNormAddFromXToZ) {
    const Vec3 a{{1e16, -1e16, 1.0}};
    const Vec3 b{{1.0, 1.0, 1.0}};
    EXPECT_EQ(Dot(a, b), 1.0);  // 1e16 + (-1e16 + 1) would be 0
    const Vec3 c{{0.1, 0.2, 0.3}};
    EXPECT_EQ(Norm(c), std::sqrt((0.1 * 0.1 + 0.2 * 0.2) + 0.3 * 0.3));
}

TEST(Vec3Test, CrossIsRightHanded) {
    struct Case {
        Vec3 a, b, cross;
    };
    const Case cases[] = {
        {{{1, 0, 0}}, {{0, 1, 0}}, {{0, 0, 1}}},   {{{0, 1, 0}}, {{0, 0, 1}}, {{1, 0, 0}}},
        {{{0, 0, 1}}, {{1, 0, 0}}, {{0, 1, 0}}},   {{{0, 1, 0}}, {{1, 0, 0}}, {{0, 0, -1}}},
        {{{1, 2, 3}}, {{4, 5, 6}}, {{-3, 6, -3}}},
    };
    for (const Case& c : cases) {
        const Vec3 r = Cross(c.a, c.b);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r[k], c.cross[k]) << k;
    }
}

TEST(Vec3Test, ScalingDividesEachComponent) {
    // x / 7 and x * (1 / 7) differ in the last bit for these.
    const Vec3 v = Vec3{{0.1, 0.3, 0.6}} / 7.0;
    for (int k = 0; k < 3; ++k) {
        const double x = k == 0 ? 0.1 : k == 1 ? 0.3 : 0.6;
        ASSERT_NE(x / 7.0, x * (1.0 / 7.0));
        EXPECT_EQ(v[k], x / 7.0) << k;
    }
    const Vec3 w = Vec3{{1.0, -2.0, 0.5}} * 4.0;
    EXPECT_EQ(w[0], 4.0);
    EXPECT_EQ(w[1], -8.0);
    EXPECT_EQ(w[2], 2.0);
}

}  // namespace
}  // namespace tevra
