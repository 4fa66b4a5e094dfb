// The light-set check on sets whose faults are known by construction.
#include "confidence/light_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tevra {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Angles are in degrees, with slant from +z and azimuth from +x. The length scales all three
// components, so it changes the strength of a light without turning it.
Vec3 FromAngles(double slantDegrees, double azimuthDegrees, double length = 1.0) {
    const double s = slantDegrees * kPi / 180.0;
    const double a = azimuthDegrees * kPi / 180.0;
    return Vec3{{length * std::sin(s) * std::cos(a), length * std::sin(s) * std::sin(a),
                 length * std::cos(s)}};
}

// One light at the viewer and five around it at 60°.
std::vector<Vec3> WellSpread() {
    // Light 0 is the one at the viewer, and light k + 1 stands at azimuth 72k°: light 1 at 0°,
    // light 2 at 72°, up to light 5 at 288°. The tests below replace lights by these indices.
    std::vector<Vec3> lights{FromAngles(0, 0)};
    for (int k = 0; k < 5; ++k) lights.push_back(FromAngles(60, 72.0 * k));
    return lights;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(LightCheck, AWellSpreadSetHasNothingToWarnAbout) {
    const auto lights = WellSpread();
    const LightSetCheck check = CheckLightSet(lights.data(), 6, kLightTolerance);
    EXPECT_FALSE(HasWarnings(check)) << FormatLightSetCheck(check);
    EXPECT_LT(check.setCondition, 3.0);
    EXPECT_LT(check.emptyConeDegrees, kEmptyConeLimitDegrees);
    // The lengths come from rounded sines and cosines, so their ratio is 1 only to within a few
    // units in the last place.
    EXPECT_NEAR(check.lengthRatio, 1.0, 1e-12);
    EXPECT_TRUE(Contains(LightSetSummaryLine(check), "問題なし"));
    EXPECT_TRUE(Contains(FormatLightSetCheck(check), "問題は見つかりませんでした"));
}

TEST(LightCheck, ACoplanarSetIsDegenerateEverywhere) {
    // Every direction lies in the plane y = 0.
    const std::vector<Vec3> lights{FromAngles(40, 0), FromAngles(40, 180), FromAngles(0, 0),
                                   FromAngles(20, 0)};
    const LightSetCheck check = CheckLightSet(lights.data(), 4, kLightTolerance);
    // The sine of 180° in radians comes out near 1e-16 and not as zero, so light 1 lies a hair off
    // the plane. The condition is therefore tested as very large, not as infinite.
    EXPECT_GT(check.setCondition, 1e6);
    // Four lights form 4 triples, and each lies in the one plane.
    EXPECT_EQ(check.degenerateTriples.size(), 4u);  // all four triples
    EXPECT_TRUE(Contains(FormatLightSetCheck(check), "退化した三つ組 (0, 1, 2)"));
    EXPECT_TRUE(Contains(FormatLightSetCheck(check), "光源方向がおかしなことになっています"));
    EXPECT_TRUE(Contains(LightSetSummaryLine(check), "退化した三つ組 (0, 1, 2)"));
}

TEST(LightCheck, TwoIdenticalLightsAreNamedWithTheTriplesTheySpoil) {
    auto lights = WellSpread();
    lights[3] = lights[1];
    const LightSetCheck check = CheckLightSet(lights.data(), 6, kLightTolerance);
    ASSERT_EQ(check.nearDuplicates.size(), 1u);
    EXPECT_EQ(check.nearDuplicates[0], (std::array<int, 2>{{1, 3}}));
    // (1, 3, k) for the four other lights k, and nothing else.
    ASSERT_EQ(check.degenerateTriples.size(), 4u);
    // Indices within a triple ascend, so light 1 is first or second and light 3 second or third:
    // (0, 1, 3), (1, 2, 3), (1, 3, 4) and (1, 3, 5).
    for (const auto& t : check.degenerateTriples) {
        EXPECT_EQ(t[0] == 1 || t[1] == 1, true);
        EXPECT_EQ(t[1] == 3 || t[2] == 3, true);
    }
    EXPECT_TRUE(Contains(FormatLightSetCheck(check), "光源 1 と 3 はほぼ同じ方向です"));
}

TEST(LightCheck, AOneSidedSetLeavesTheOtherSideUncovered) {
    const std::vector<Vec3> lights{FromAngles(30, 0), FromAngles(50, 30), FromAngles(50, -30),
                                   FromAngles(70, 0)};
    const LightSetCheck check = CheckLightSet(lights.data(), 4, kLightTolerance);
    EXPECT_TRUE(check.degenerateTriples.empty());
    // All four lights lean towards +x. Seen from (-1, 0, 0), even the nearest, at slant 30°, is
    // 120° away.
    EXPECT_GT(check.emptyConeDegrees, 80.0);
    EXPECT_LT(check.emptyConeAxis[0], -0.5);  // the uncovered side is x < 0
    EXPECT_TRUE(Contains(FormatLightSetCheck(check), "に光源がありません"));
}

TEST(LightCheck, UnequalLengthsAndLightsFromBehindAreNamed) {
    auto lights = WellSpread();
    lights[2] = FromAngles(60, 144, 3.0);
    lights[4] = Vec3{{0.0, 0.0, -1.0}};
    const LightSetCheck check = CheckLightSet(lights.data(), 6, kLightTolerance);
    // Light 2 has length 3 and the others length 1, including the one pointing backwards, so the
    // ratio of longest to shortest is 3.
    EXPECT_NEAR(check.lengthRatio, 3.0, 1e-12);
    EXPECT_EQ(check.behindLights, std::vector<int>{4});
    const std::string text = FormatLightSetCheck(check);
    EXPECT_TRUE(Contains(text, "3.00 倍違います")) << text;
    EXPECT_TRUE(Contains(text, "光源 4 は長さが 0 か")) << text;
}

TEST(LightCheck, FewerThanThreeLightsCannotPinANormal) {
    const auto lights = WellSpread();
    // The count of 2 makes the check see only the first two lights, though the vector holds six.
    // Two directions span at most a plane, which leaves one component of the normal open.
    const LightSetCheck check = CheckLightSet(lights.data(), 2, kLightTolerance);
    EXPECT_TRUE(std::isinf(check.setCondition));
    EXPECT_TRUE(HasWarnings(check));
}

}  // namespace
}  // namespace tevra
