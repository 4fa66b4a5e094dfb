/*
 * Checks the number-to-colour conversions against tables of exact inputs and expected bytes. The
 * first tests cover the steps from a double to a byte or an int and the weighting of a grey level.
 * The ramp tests then feed values on, between and just beside the band bounds. The angle tests
 * first turn normals into values with ZenithValue and AzimuthValue and hand those to the ramps and
 * grey functions, so a wrong colour there while the ramp tests pass points at the angle step.
 */
#include "visual/colour_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tevra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.141592653589793;
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The largest double below a band bound.
double Below(double bound) { return std::nextafter(bound, 0.0); }

// Truncating and flooring part only below zero, where -0.5 becomes 0 or -1, and the limit to
// 0..255 brings both back to 0. That is why the two columns agree in every row. The limit has to
// act before the cast, because converting NaN or an out-of-range double to an integer is undefined
// in C++.
TEST(ByteLimitTest, TruncatesTowardZeroAndLimitsEveryDouble) {
    const struct {
        double value;
        int truncated;
        int floored;
    } cases[] = {
        {kNaN, 0, 0},      {-kInf, 0, 0},     {-1e300, 0, 0},    {-0.5, 0, 0},
        {-0.0, 0, 0},      {0.0, 0, 0},       {0.99, 0, 0},      {1.0, 1, 1},
        {127.5, 127, 127}, {254.9, 254, 254}, {255.0, 255, 255}, {255.99, 255, 255},
        {256.0, 255, 255}, {1e300, 255, 255}, {kInf, 255, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToByte(c.value), c.truncated) << c.value;
        EXPECT_EQ(FloorToByte(c.value), c.floored) << c.value;
    }
}

// A plain cast would turn -0.01 into 0, but the floor is -1. Near the ends, 2147483646.5 still
// rounds down normally, while -2147483648.5 would floor to one below the smallest int and is held
// at kIntMin. NaN has no floor and gives 0.
TEST(ByteLimitTest, FloorToIntRoundsDownWithinTheIntRangeOnly) {
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {kNaN, 0},
        {-0.01, -1},
        {0.01, 0},
        {-14.0, -14},
        {13.99, 13},
        {2147483646.5, 2147483646},
        {2147483647.0, kIntMax},
        {1e300, kIntMax},
        {kInf, kIntMax},
        {-2147483648.0, kIntMin},
        {-2147483648.5, kIntMin},
        {-kInf, kIntMin},
    };
    for (const auto& c : cases) EXPECT_EQ(FloorToInt(c.value), c.expected) << c.value;
}

// The level is (r + 2g + b) / 4, so 10 + 40 + 30 = 80 gives 20. Limiting first would cut 1000 to
// 255 and give 63 instead of 250.
TEST(GreyLevelTest, WeighsGreenTwiceAndLimitsAfterDividing) {
    const struct {
        // The inputs are 64 bits wide because three channels of kIntMax weigh four times kIntMax,
        // which a 32-bit sum cannot hold.
        std::int64_t r, g, b;
        int expected;
    } cases[] = {
        {255, 0, 0, 63},
        {0, 255, 0, 127},
        {0, 0, 255, 63},
        {255, 255, 255, 255},
        {10, 20, 30, 20},
        {0, 0, 3, 0},
        {-3, 0, 0, 0},
        {-5, 0, 0, 0},
        {1000, 0, 0, 250},
        {-100, 200, 0, 75},
        {kIntMax, kIntMax, kIntMax, 255},
        {kIntMin, kIntMin, kIntMin, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GreyLevel(c.r, c.g, c.b), c.expected) << c.r << " " << c.g << " " << c.b;
}

// Five bands of width 0.2 run from black through blue, cyan, green and yellow to red. At 0.1 blue
// is half way up, and 127.5 is cut to 127. A rising channel shows 254 just below its bound and 255
// on it, while a falling one is already cut to 0 just below, so both sides of 0.6 look alike.
// Below steps towards zero, so it suits positive bounds only.
TEST(ZenithRampTest, BandBoundsBelongToTheUpperBand) {
    const struct {
        double e;
        Rgb expected;
    } cases[] = {
        {0.0, {0, 0, 0}},
        {0.1, {0, 0, 127}},
        {Below(0.2), {0, 0, 254}},
        {0.2, {0, 0, 255}},
        {0.3, {0, 127, 255}},
        {Below(0.4), {0, 254, 255}},
        {0.4, {0, 255, 255}},
        {0.5, {0, 255, 127}},
        {Below(0.6), {0, 255, 0}},
        {0.6, {0, 255, 0}},
        {Below(0.8), {254, 255, 0}},
        {0.8, {255, 255, 0}},
        {0.9, {255, 127, 0}},
        {1.0, {255, 0, 0}},
        // Values a normal never gives still stay in range.
        {-1.0, {0, 0, 0}},
        {2.0, {255, 0, 0}},
        {kNaN, {255, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ZenithRamp(c.e), c.expected) << c.e;
}

// The wheel passes red, yellow, green, cyan, blue and magenta and returns to red, so 0 and 1 share
// a colour. At 0.25, half way from yellow to green, red has fallen to 127.
TEST(HueWheelTest, BandBoundsAreTheSixths) {
    const struct {
        double e;
        Rgb expected;
    } cases[] = {
        {0.0, {255, 0, 0}},
        {Below(1.0 / 6.0), {255, 254, 0}},
        {1.0 / 6.0, {255, 255, 0}},
        {0.25, {127, 255, 0}},
        {Below(1.0 / 3.0), {0, 255, 0}},
        {1.0 / 3.0, {0, 255, 0}},
        {Below(0.5), {0, 255, 254}},
        {0.5, {0, 255, 255}},
        {Below(2.0 / 3.0), {0, 0, 255}},
        {2.0 / 3.0, {0, 0, 255}},
        {0.75, {127, 0, 255}},
        {Below(5.0 / 6.0), {254, 0, 255}},
        {5.0 / 6.0, {255, 0, 255}},
        {1.0, {255, 0, 0}},
        {-1.0, {255, 0, 0}},
        {2.0, {255, 0, 0}},
        {kNaN, {255, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(HueWheel(c.e), c.expected) << c.e;
}

// The listed normals, through the angle values into colours and grey levels.
TEST(AngleColourTest, ListedNormalsGiveTheirBytes) {
    // The azimuth greys follow 255 · |e - 0.5|: +x (e = 0) gives 127, -x (e = 0.5) gives 0 and the
    // diagonal (e = 0.125) gives 95. NaN separates the two outputs, with red as the colour but 0
    // as the grey level.
    const struct {
        double x, y, z;
        Rgb zenith;
        int zenithGrey;
        Rgb azimuth;
        int azimuthGrey;
    } cases[] = {
        {0, 0, 1, {0, 0, 0}, 0, {255, 0, 0}, 127},
        {0, 0, -1, {255, 0, 0}, 255, {255, 0, 0}, 127},  // negative z counts as 0
        {0, 1, 0, {255, 0, 0}, 255, {127, 255, 0}, 63},
        {-1, 0, 0, {255, 0, 0}, 255, {0, 255, 255}, 0},
        {1, 0, 0, {255, 0, 0}, 255, {255, 0, 0}, 127},
        {0, -1, 0, {255, 0, 0}, 255, {127, 0, 255}, 63},
        {0.5, 0.5, 0.7071067811865476, {0, 255, 127}, 127, {255, 191, 0}, 95},
        // Values no unit normal has still give defined bytes.
        {kNaN, kNaN, kNaN, {255, 0, 0}, 0, {255, 0, 0}, 0},
        {kInf, kInf, kInf, {0, 0, 0}, 0, {255, 191, 0}, 95},
        {-kInf, 0, -kInf, {255, 0, 0}, 255, {0, 255, 255}, 0},
        {1e300, -1e300, 1e300, {0, 0, 0}, 0, {255, 0, 191}, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z);
        // A z of 0.7071 lies 45 degrees from the viewing axis, half of the 90 degrees that map to
        // 1, so the value is 0.5 and its colour {0, 255, 127}.
        const double zenith = ZenithValue(c.z, kPi);
        const double azimuth = AzimuthValue(c.x, c.y, kPi);
        EXPECT_EQ(ZenithRamp(zenith), c.zenith);
        EXPECT_EQ(ZenithGrey(zenith), c.zenithGrey);
        EXPECT_EQ(HueWheel(azimuth), c.azimuth);
        EXPECT_EQ(AzimuthGrey(azimuth), c.azimuthGrey);
    }
}

TEST(AngleColourTest, AngleValuesSpanZeroToOne) {
    EXPECT_EQ(ZenithValue(1.0, kPi), 0.0);
    EXPECT_EQ(ZenithValue(0.0, kPi), 1.0);
    EXPECT_EQ(ZenithValue(-0.5, kPi), 1.0);
    // A normal along the viewing axis has no azimuth; it counts as 0, the same as +x.
    EXPECT_EQ(AzimuthValue(0.0, 0.0, kPi), 0.0);
    EXPECT_EQ(AzimuthValue(0.0, 1.0, kPi), 0.25);
    EXPECT_EQ(AzimuthValue(-1.0, 0.0, kPi), 0.5);
    // Directions with negative y fill the upper half of the turn, so a quarter turn backwards
    // reads 0.75 and not -0.25.
    EXPECT_EQ(AzimuthValue(0.0, -1.0, kPi), 0.75);
    // Just below the +x axis wraps to the top of the range, not past it.
    EXPECT_LE(AzimuthValue(1.0, -1e-300, kPi), 1.0);
}

}  // namespace
}  // namespace tevra
