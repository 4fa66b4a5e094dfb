// TIFF decoding and float encoding in memory (libtiff), used by the readers and writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::imageio {

// True when the bytes start with a TIFF or BigTIFF header of either byte order.
bool IsTiff(const std::vector<std::uint8_t>& bytes);

// Decodes the first picture of a TIFF into 8- or 16-bit samples (see ReadImage); with
// headerOnly only width and height are filled. Throws FileError naming path.
Image DecodeTiff(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly);

// True for a TIFF whose first picture holds floating-point samples.
bool IsFloatTiff(const std::vector<std::uint8_t>& bytes);

// Decodes a TIFF of 32-bit float samples. Throws FileError naming path.
FloatImage DecodeFloatTiff(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Encodes 1 or 3 float samples per pixel, uncompressed, with an optional description.
std::vector<std::uint8_t> EncodeFloatTiff(const FloatImage& image, const std::string& description);

}  // namespace tevra::imageio
