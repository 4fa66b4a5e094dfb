// Readers of photographs: PNG, JPEG and TIFF, recognised by their first bytes, not their names.
#pragma once

#include <string>
#include <vector>

#include "io/codecs/image.h"

namespace tevra::imageio {

// Reads a PNG, JPEG or TIFF file into an Image with the file's own bit depth (8 or 16) and
// channels (grey, grey + alpha, RGB, RGBA). Palette and low-bit pictures come as 8-bit; other
// TIFF colour models (YCbCr, CMYK, ...) as 8-bit RGBA through libtiff's conversion. Throws
// FileError naming the file for a file that cannot be read, is not a regular file, is not one
// of the three formats, or is damaged.
Image ReadImage(const std::string& path);

// Reads the width and height only (the header), to check a set before decoding it whole.
// Throws FileError as ReadImage.
void ReadImageSize(const std::string& path, int& width, int& height);

// The text entries (tEXt, zTXt, iTXt) of a PNG file, in file order. Throws FileError.
std::vector<TextEntry> ReadPngText(const std::string& path);

// Reads a 32-bit float TIFF (1 or more samples per pixel, strips or tiles). Throws FileError,
// also for a TIFF of another sample type.
FloatImage ReadFloatTiff(const std::string& path);

}  // namespace tevra::imageio
