// The byte layouts of the two output files, for any picture size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workspace/pixel_map.h"

namespace tevra {

inline constexpr std::size_t kBmpHeaderSize = 54;

// Bytes of one stored BMP row: 3 × width rounded up to a multiple of 4.
std::size_t BmpStride(int width);

// The whole 24-bit BMP file of a display picture (width × height pixels of blue, green, red, 0,
// rows from the top): the 14-byte file header and 40-byte information header, then the rows
// from the bottom one up, each pixel's blue, green and red bytes, each row padded with zeros to
// the stride. Throws std::length_error when the size does not fit the header's 32-bit fields.
std::vector<std::uint8_t> EncodeDisplayBmp(const std::uint8_t* displayBits, int width, int height);

// Bytes of one row y of a normal file: for x = 0 … width − 1 the three components of map[x][y],
// each an 8-byte little-endian IEEE double, exactly as held. out needs 24 × width bytes.
void EncodeNormalRow(const Vec3Map& map, int width, int y, std::uint8_t* out);

}  // namespace tevra
