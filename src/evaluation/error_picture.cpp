#include "evaluation/error_picture.h"

#include <algorithm>
#include <cmath>

#include "visual/colour_maps.h"

namespace tevra {

std::vector<std::uint8_t> ErrorPictureBits(const std::vector<double>& errors, int width, int height,
                                           double fullScaleDegrees) {
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> bits(pixels * 4, 0);
    for (std::size_t i = 0; i < pixels && i < errors.size(); ++i) {
        if (std::isnan(errors[i])) continue;
        const double e = std::clamp(errors[i] / fullScaleDegrees, 0.0, 1.0);
        const Rgb colour = ZenithRamp(e);
        bits[i * 4 + 0] = colour.b;
        bits[i * 4 + 1] = colour.g;
        bits[i * 4 + 2] = colour.r;
    }
    return bits;
}

}  // namespace tevra
