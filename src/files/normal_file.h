// Reference files for evaluating results: true normals and object masks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workspace/pixel_map.h"

namespace tevra {

// A normal file (width × height × 3 little-endian doubles, rows from the top, the layout Save
// writes) as a map indexed [x][y]. Throws FileError when the file is unreadable or not of exactly
// that size.
Vec3Map ReadNormalFileMap(const std::string& path, int width, int height);

// A mask file: one byte per pixel, rows from the top, non-zero inside the object. Returned
// row-major (y × width + x). Throws FileError when the file is unreadable or not of exactly that
// size.
std::vector<std::uint8_t> ReadMaskFile(const std::string& path, int width, int height);

}  // namespace tevra
