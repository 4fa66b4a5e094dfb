// TGA and binary PNM (PGM, PPM) decoding in memory (stb_image), used by the readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::imageio {

// True when the bytes start with a binary PGM or PPM header ("P5" or "P6").
bool IsPnm(const std::vector<std::uint8_t>& bytes);

// True when the bytes hold a TGA header stb_image accepts. TGA has no signature, so this is
// asked only after every format with one has been ruled out.
bool IsTga(const std::vector<std::uint8_t>& bytes);

// Decodes a TGA (8 bits per channel) or PNM (8 or 16 bits) into grey, grey + alpha, RGB or RGBA
// samples as stored; with headerOnly only width and height are filled. Rows come from the top
// whatever the file's own row order. Throws FileError naming path when it is damaged.
Image DecodeStb(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly);

}  // namespace tevra::imageio
