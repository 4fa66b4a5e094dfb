// OpenEXR pictures of 32-bit float samples (Debian's OpenEXR library), for the normal maps and
// the albedo that 3D tools read, encoded in memory so that the writer replaces the target only
// when the file is complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::imageio {

struct ExrImage {
    int width = 0, height = 0;
    std::vector<std::string> channels;  // the channels' names in order ("R", "G", "B", "A")
    std::vector<float> samples;         // rows from the top, channels interleaved
    std::vector<TextEntry> text;        // string attributes of the header
};

// The bytes of a scan-line file, ZIP-compressed (lossless), one float channel per name, each
// text entry a string attribute of the header. Throws std::invalid_argument for a bad shape.
std::vector<std::uint8_t> EncodeFloatExr(const ExrImage& image);

}  // namespace tevra::imageio
