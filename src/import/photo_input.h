// Photographs as the import reads them: integer pictures of every format the readers know, and
// 32-bit float TIFF files (linear values, 1.0 full white).
#pragma once

#include <string>

#include "import/fit.h"
#include "io/codecs/image.h"

namespace tevra::import {

struct Photo {
    bool isFloat = false;
    imageio::Image image;        // when !isFloat
    imageio::FloatImage floats;  // when isFloat
    int Width() const { return isFloat ? floats.width : image.width; }
    int Height() const { return isFloat ? floats.height : image.height; }
    // 8 or 16 for integer pictures, 32 for floats.
    int Depth() const { return isFloat ? 32 : image.bitDepth; }
};

// Reads a photograph. Throws FileError naming the file.
Photo ReadPhoto(const std::string& path);

// The size from the header (the whole file for a float TIFF). Throws FileError.
void ReadPhotoSize(const std::string& path, int& width, int& height);

// Fits a photograph as FitImage does; integer samples through their table (table8 or table16 by
// depth), float samples as they are.
Frame FitPhoto(const Photo& photo, const std::vector<double>& table8,
               const std::vector<double>& table16, const Placement& placement, int frameWidth,
               int frameHeight, int threads);

}  // namespace tevra::import
