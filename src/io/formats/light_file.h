// The light file: the light vector x, y, z as three text lines.
#pragma once

#include <string>

#include "basics/pixel_map.h"

namespace tevra {

// Reads the light vector x, y, z from the first three lines (LF or CR LF) with the C library's
// reading of decimal numbers, independent of the user's locale: a missing line or text that is
// not a number gives 0. NaN and infinity are kept as read. Throws FileError when the file cannot
// be opened or is not a regular file.
Vec3 ReadLightValues(const std::string& path);

// The C library's atof on one line of text, in the "C" locale.
double ParseLightNumber(const std::string& line);

// The text of a light file for light, each number with 17 significant digits so that
// ReadLightValues gives back the same doubles.
std::string FormatLightFile(const Vec3& light);

}  // namespace tevra
