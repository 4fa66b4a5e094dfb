// The normal file: width × height × 3 little-endian IEEE doubles (x, y, z of each pixel), rows
// from the top, no header. Save writes it, the evaluation and the surface tools read true
// normals in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra {

// Bytes of rows y0 … y1 − 1 of the normal file of map, exactly as held: 24 × width × (y1 − y0)
// bytes into out. Goes along the map's columns (its storage order) a block of rows at a time.
void EncodeNormalRows(const Vec3Map& map, int y0, int y1, std::uint8_t* out);

// Rows to encode at a time for a map of that width: 16 (a run of each column long enough to
// stream, few enough rows for the writes to stream too), fewer when 16 rows pass 1 MiB.
int NormalRowsPerBlock(int width);

// The whole normal file of values in the file's order (x, y, z of each pixel, rows from the top).
std::vector<std::uint8_t> EncodeNormalValues(const std::vector<double>& values);

// The whole normal file of normals in the file's order (pixel (x, y) at y × width + x).
std::vector<std::uint8_t> EncodeNormalPixels(const std::vector<Vec3>& normals);

// A normal file of width × height pixels as a map indexed [x][y]. Throws FileError when the file
// is unreadable or not of exactly that size.
Vec3Map ReadNormalFileMap(const std::string& path, int width, int height);

// A normal file of width × height pixels in the file's order: pixel (x, y) at y × width + x.
// Throws FileError like ReadNormalFileMap.
std::vector<Vec3> ReadNormalFileRows(const std::string& path, int width, int height);

}  // namespace tevra
