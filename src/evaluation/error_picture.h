// A picture of the angular error, coloured with the zenith ramp.
#pragma once

#include <cstdint>
#include <vector>

namespace tevra {

// Display bits (blue, green, red, 0; rows from the top) for row-major errors in degrees: an
// error of e degrees takes the zenith ramp's colour at min(e / fullScaleDegrees, 1), so 0° is
// black, then blue, cyan, green, yellow, and full scale or more red. NaN (not evaluated) is
// black too.
std::vector<std::uint8_t> ErrorPictureBits(const std::vector<double>& errors, int width, int height,
                                           double fullScaleDegrees = 90.0);

}  // namespace tevra
