// Readers of the two input formats: raw 8-bit RGB images and three-line light files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workspace/pixel_map.h"

namespace tevra {

// Reads width × height pixels of three bytes (rows from the top, red, green, blue) into image,
// which must already have that size. Bytes beyond are not read. Throws FileError for a file
// that cannot be opened, is not a regular file (a directory, a FIFO or a device: never waits
// for one), or holds fewer bytes; the pixels read before stay.
void ReadImageInto(const std::string& path, int width, int height, PixelMap8& image);

// Reads the light vector x, y, z from the first three lines (LF or CR LF) with the C library's
// reading of decimal numbers, independent of the user's locale: a missing line or text that is
// not a number gives 0. NaN and infinity are kept as read. Throws FileError when the file cannot
// be opened or is not a regular file.
Vec3 ReadLightValues(const std::string& path);

// Reads exactly size bytes from the start of a regular file (bytes beyond are not read). Throws
// FileError like ReadImageInto when the file cannot be read or is shorter.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t size);

// The C library's atof on one line of text, in the "C" locale.
double ParseLightNumber(const std::string& line);

}  // namespace tevra
