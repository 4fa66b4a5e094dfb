// In-memory pictures exchanged with image files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tevra::imageio {

// An integer picture as stored in a file: 8-bit samples hold 0..255, 16-bit samples 0..65535.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 2 grey and alpha, 3 red green blue, 4 red green blue alpha
    int bitDepth = 8;  // 8 or 16
    std::vector<std::uint16_t> samples;  // rows from the top, channels interleaved
    double fileGamma = 0.0;  // for writing: when > 0, stored as the PNG's gAMA (1.0 for linear)

    std::size_t Index(int x, int y, int c) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(channels) +
               static_cast<std::size_t>(c);
    }
    std::uint16_t At(int x, int y, int c) const { return samples[Index(x, y, c)]; }
    // The sample value of full white: 255 or 65535.
    double MaxValue() const { return bitDepth == 16 ? 65535.0 : 255.0; }
};

// A picture of 32-bit floats, for values that must survive exactly (normals, heights).
struct FloatImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> samples;  // rows from the top, channels interleaved
};

// One text entry of a PNG file (keyword and text).
struct TextEntry {
    std::string key;
    std::string value;
};

}  // namespace tevra::imageio
