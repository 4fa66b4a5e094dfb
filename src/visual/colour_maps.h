// The conversions from doubles to picture bytes and the two colour maps of the angle pictures.
// Every conversion to an integer limits first, so NaN, infinite or huge values give defined
// bytes instead of undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tevra {

// One picture pixel: red, green, blue, each 0..255.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A value truncated toward zero and limited to 0..255: NaN and anything below 0 give 0,
// anything above 255 gives 255.
inline std::uint8_t TruncateToByte(double value) {
    if (!(value > 0.0)) return 0;  // also NaN
    if (value >= 255.0) return 255;
    return static_cast<std::uint8_t>(value);
}

// A value rounded down (floor) and limited to 0..255, NaN giving 0. Floor and truncation differ
// only for negative non-integers, which both limit to 0, so this is the truncation (and needs no
// call to floor).
inline std::uint8_t FloorToByte(double value) { return TruncateToByte(value); }

// A value rounded down to an integer and limited to the int range: NaN gives 0, values below
// the range give its least value and values above it its greatest. Equal to plain floor for
// every value whose floor fits in an int.
inline std::int32_t FloorToInt(double value) {
    constexpr double kLeast = -2147483648.0;
    constexpr double kGreatest = 2147483647.0;
    if (!(value >= kLeast)) return std::isnan(value) ? 0 : std::numeric_limits<std::int32_t>::min();
    if (value >= kGreatest) return std::numeric_limits<std::int32_t>::max();
    std::int64_t down = static_cast<std::int64_t>(value);  // toward zero
    if (static_cast<double>(down) > value) --down;         // negative non-integers
    return static_cast<std::int32_t>(down);
}

// An integer limited to 0..255.
inline std::uint8_t LimitToByte(std::int64_t value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// The grey level of three channel values: (r + 2g + b) / 4, integer division truncating toward
// zero, then limited to 0..255. Wide enough for any three int values.
inline std::uint8_t GreyLevel(std::int64_t r, std::int64_t g, std::int64_t b) {
    return LimitToByte((r + 2 * g + b) / 4);
}

// The zenith value of a normal from its z component: z limited to 0..1, acos(z) / (π / 2), so
// 0 facing the viewer and 1 in the picture plane or facing away. NaN stays NaN.
inline double ZenithValue(double z, double pi) {
    if (z < 0.0) z = 0.0;
    if (z > 1.0) z = 1.0;
    return std::acos(z) / (pi * 0.5);
}

// The azimuth value of a normal from its x and y components: atan2(y, x) taken into 0..2π and
// divided by 2π; 0 toward +x (and for x = y = 0), 0.25 toward +y, 0.5 toward -x.
inline double AzimuthValue(double x, double y, double pi) {
    double phi = std::atan2(y, x);
    if (phi < 0.0) phi = phi + 2.0 * pi;
    return phi / (2.0 * pi);
}

// The zenith ramp: black (0) through blue (0.2), cyan (0.4), green (0.6) and yellow (0.8) to
// red (1). A value equal to a band bound belongs to the upper band; NaN falls into the last.
[[gnu::always_inline]] inline Rgb ZenithRamp(double e) {
    if (e < 0.2) return {0, 0, TruncateToByte(255.0 * (5.0 * e))};
    if (e < 0.4) return {0, TruncateToByte(255.0 * (5.0 * (e - 0.2))), 255};
    if (e < 0.6) return {0, 255, TruncateToByte(255.0 * (1.0 - 5.0 * (e - 0.4)))};
    if (e < 0.8) return {TruncateToByte(255.0 * (5.0 * (e - 0.6))), 255, 0};
    return {255, TruncateToByte(255.0 * (1.0 - 5.0 * (e - 0.8))), 0};
}

// The hue wheel: red (0) through yellow (1/6), green (1/3), cyan (1/2), blue (2/3) and magenta
// (5/6) back to red (1), the bounds being the doubles nearest to the sixths. NaN falls into the
// last band.
[[gnu::always_inline]] inline Rgb HueWheel(double e) {
    constexpr double kSixth = 1.0 / 6.0;
    constexpr double kThird = 1.0 / 3.0;
    constexpr double kHalf = 0.5;
    constexpr double kTwoThirds = 2.0 / 3.0;
    constexpr double kFiveSixths = 5.0 / 6.0;
    if (e < kSixth) return {255, TruncateToByte(255.0 * (6.0 * e)), 0};
    if (e < kThird) return {TruncateToByte(255.0 * (1.0 - 6.0 * (e - kSixth))), 255, 0};
    if (e < kHalf) return {0, 255, TruncateToByte(255.0 * (6.0 * (e - kThird)))};
    if (e < kTwoThirds) return {0, TruncateToByte(255.0 * (1.0 - 6.0 * (e - kHalf))), 255};
    if (e < kFiveSixths) return {TruncateToByte(255.0 * (6.0 * (e - kTwoThirds))), 0, 255};
    return {255, 0, TruncateToByte(255.0 * (1.0 - 6.0 * (e - kFiveSixths)))};
}

// The grey level of a zenith value: 255 · e truncated, limited to 0..255.
inline std::uint8_t ZenithGrey(double e) { return TruncateToByte(255.0 * e); }

// The grey level of an azimuth value: 255 · |e - 0.5| truncated, so 0..127.
inline std::uint8_t AzimuthGrey(double e) { return TruncateToByte(255.0 * std::fabs(e - 0.5)); }

}  // namespace tevra
