// Undoing the tone encoding of photographs, so that values are proportional to light again.
#pragma once

#include <string>
#include <vector>

namespace tevra::import {

enum class Encoding {
    Linear,  // values already proportional to light (raw conversions, most 16-bit scientific sets)
    Srgb,    // the sRGB curve of ordinary 8-bit JPEG and PNG files
    Gamma,   // a plain power: linear = value ^ gamma
};

struct Radiometry {
    Encoding encoding = Encoding::Linear;
    double gamma = 1.0;  // used by Encoding::Gamma
};

// Reads "none", "srgb" or a positive gamma value such as "2.2"; false for anything else.
bool ParseRadiometry(const std::string& text, Radiometry& radiometry);

// Linear light 0..1 for an encoded value 0..1.
double Linearize(double encoded, const Radiometry& radiometry);

// The linear value of every sample value 0..2^bitDepth−1 (bitDepth 8 or 16).
std::vector<double> LinearTable(int bitDepth, const Radiometry& radiometry);

}  // namespace tevra::import
