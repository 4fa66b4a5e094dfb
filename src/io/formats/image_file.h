// The image file: width × height pixels of three bytes (red, green, blue), rows from the top, no
// header. The workspace holds images column by column, so reading one is a transposition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "basics/pixel_map.h"

namespace tevra {

// Reads width × height pixels into image, which must already have that size. Bytes beyond are
// not read. Throws FileError for a file that cannot be opened, is not a regular file (a
// directory, a FIFO or a device: never waits for one), or holds fewer bytes; the pixels a short
// file holds are stored first (a pixel cut by its end keeps the channels that were there).
void ReadImageInto(const std::string& path, int width, int height, PixelMap8& image);

// The first width × height × 3 bytes of an image file, in the file's order, read with one
// request. Throws FileError like ReadImageInto; nothing is kept of a short file.
std::unique_ptr<std::uint8_t[]> ReadImageBytes(const std::string& path, int width, int height);

// Stores columns x0 … x1 − 1 of the first `rows` rows of an image in the file's order (rows of
// width pixels) into image[x][y]. Works in blocks that stay in the cache; calls for disjoint
// column ranges may run at the same time.
void StoreImageColumns(const std::uint8_t* fileBytes, int width, int rows, int x0, int x1,
                       PixelMap8& image);

// Columns per block of StoreImageColumns, for spreading an image over threads.
inline constexpr int kImageColumnBlock = 32;

}  // namespace tevra
