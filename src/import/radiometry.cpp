#include "import/radiometry.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>

namespace tevra::import {

bool ParseRadiometry(const std::string& text, Radiometry& radiometry) {
    if (text == "none" || text == "linear") {
        radiometry = {Encoding::Linear, 1.0};
        return true;
    }
    if (text == "srgb" || text == "sRGB") {
        radiometry = {Encoding::Srgb, 1.0};
        return true;
    }
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double gamma = strtod_l(text.c_str(), &end, c);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(gamma) || gamma <= 0.0 ||
        gamma > 10.0)
        return false;
    radiometry = {Encoding::Gamma, gamma};
    return true;
}

double Linearize(double encoded, const Radiometry& radiometry) {
    switch (radiometry.encoding) {
        case Encoding::Linear:
            return encoded;
        case Encoding::Srgb:
            return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
        case Encoding::Gamma:
            return std::pow(encoded, radiometry.gamma);
    }
    return encoded;
}

std::vector<double> LinearTable(int bitDepth, const Radiometry& radiometry) {
    const int max = bitDepth == 16 ? 65535 : 255;
    std::vector<double> table(static_cast<std::size_t>(max) + 1);
    for (int v = 0; v <= max; ++v)
        table[static_cast<std::size_t>(v)] = Linearize(static_cast<double>(v) / max, radiometry);
    return table;
}

}  // namespace tevra::import
