// The object mask and the true normals that come with a data set, read from the formats data
// sets publish them in, at the photographs' own size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra::import {

struct MaskPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> inside;  // rows from the top, 1 inside, 0 outside
};

// Reads a mask from any picture the readers know (PNG, JPEG, TIFF, TGA, PNM): a pixel whose
// colour channels are not all zero is inside (alpha is not looked at). Throws FileError.
MaskPicture ReadMaskPicture(const std::string& path);

struct NormalPicture {
    int width = 0;
    int height = 0;
    std::vector<Vec3> normals;  // rows from the top, the program's axes (y down); (0, 0, 0) unknown
    // Empty, or 1 for each pixel whose normal in the file was not finite (now unknown).
    std::vector<std::uint8_t> nonFinite;
};

// Reads true normals of a width × height picture from
//   .mat      MATLAB v5/v7.3, the variable `variable` (H × W × 3, double or single),
//   .npy      NumPy float32 or float64, shape (H, W, 3), C order,
//   TIFF      32-bit float, 3 samples per pixel,
//   PNG       16-bit RGB in the (n + 1) / 2 encoding (pixels whose code is far from unit: unknown),
//   anything else: the program's own normal file (W · H · 3 little-endian doubles),
// chosen by the file's first bytes (.mat by its name). yUp: the file's y points up the picture
// and is negated. Non-finite normals become unknown and are noted in nonFinite. Throws FileError
// for a file that cannot be read, ImportError naming the file for a missing variable, a wrong shape
// or another size.
NormalPicture ReadGroundTruth(const std::string& path, const std::string& variable, bool yUp,
                              int width, int height);

}  // namespace tevra::import
