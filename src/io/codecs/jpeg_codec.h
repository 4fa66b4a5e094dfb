// JPEG decoding in memory (libjpeg), used by the readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::imageio {

// True when the bytes start with a JPEG start-of-image marker.
bool IsJpeg(const std::vector<std::uint8_t>& bytes);

// Decodes a baseline or progressive JPEG into 8-bit grey or RGB; with headerOnly only width and
// height are filled. Throws FileError naming path when it is damaged or uses CMYK.
Image DecodeJpeg(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly);

}  // namespace tevra::imageio
