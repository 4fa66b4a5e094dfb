// PNG encoding and decoding in memory (libpng), used by the readers and writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::imageio {

// True when the bytes start with the PNG signature.
bool IsPng(const std::vector<std::uint8_t>& bytes);

// Decodes a PNG; with headerOnly only width and height are filled (no samples). Text entries
// are appended to text when it is not null. Throws FileError naming path when it is damaged.
Image DecodePng(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly,
                std::vector<TextEntry>* text);

// How the samples are packed: adaptive row filters for photographs and maps; for pictures of
// flat areas of a few colours (error scales), the difference to the left pixel in runs, which
// is quicker by half and no larger there. The pixels are the same either way.
enum class PngPacking { Adaptive, FlatAreas };

// Encodes 8- or 16-bit samples (image.bitDepth) with the text entries.
std::vector<std::uint8_t> EncodePng(const Image& image, const std::vector<TextEntry>& text,
                                    PngPacking packing = PngPacking::Adaptive);

}  // namespace tevra::imageio
