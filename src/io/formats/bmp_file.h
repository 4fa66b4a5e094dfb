// The 24-bit BMP file of a display picture, for any picture size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tevra {

inline constexpr std::size_t kBmpHeaderSize = 54;

// Bytes of one stored BMP row: 3 × width rounded up to a multiple of 4.
std::size_t BmpStride(int width);

// A 24-bit BMP file of that size with its headers and every pixel byte 0: the 14-byte file
// header and 40-byte information header, then the rows from the bottom one up, each pixel's blue,
// green and red bytes, each row padded with zeros to the stride. Throws std::length_error when
// the size does not fit the header's 32-bit fields, std::bad_alloc.
std::vector<std::uint8_t> NewBmpFile(int width, int height);

// The whole 24-bit BMP file of a display picture (width × height pixels of blue, green, red, 0,
// rows from the top) in the layout of NewBmpFile. Throws as NewBmpFile.
std::vector<std::uint8_t> EncodeDisplayBmp(const std::uint8_t* displayBits, int width, int height);

}  // namespace tevra
