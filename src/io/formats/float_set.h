// The full-precision input set: any number of lights, linear pictures of 32-bit floats, any
// size, with its mask and true normals beside it. For the methods that take every light of a
// capture (the robust method, least squares); the 8-bit set of 3 to 10 pictures stays the input
// of Compute and Iterate.
//
// Files of one set, all in one folder, under one PREFIX:
//   PREFIX.INDEX.W.H.float.img.tev  W × H × 3 little-endian IEEE 32-bit floats (red, green, blue),
//                                   rows from the top, no header: linear values, 1.0 the
//                                   photographs' full white, each channel already divided by its
//                                   light's intensity in that channel; INDEX 0 … N − 1
//   PREFIX.INDEX.light.tev          the light of picture INDEX (the light file of 8-bit sets)
//   PREFIX.mask.W.H.uchar           optional: one byte per pixel, non-zero inside
//   PREFIX.W.H.gtnormal.tev         optional: the true normals (the normal file layout)
//   PREFIX.placement.txt            optional: where the pictures came from (written by the import)
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra {

inline constexpr int kFloatSetMinLights = 3;
inline constexpr int kFloatSetMaxLights = 10000;
inline constexpr const char* kFloatPictureSuffix = ".float.img.tev";
// Bytes a pixel takes in one picture of the set.
inline constexpr std::size_t kFloatPictureBytesPerPixel = 3 * sizeof(float);

// The files of one set, by index.
struct FloatSetFiles {
    int width = 0;
    int height = 0;
    std::string base;                 // FOLDER/PREFIX
    std::vector<std::string> images;  // PREFIX.INDEX.W.H.float.img.tev, INDEX 0 … N − 1
    std::vector<std::string> lights;  // PREFIX.INDEX.light.tev
    std::string mask;                 // empty when the set has none
    std::string truth;                // empty when the set has none
};

// A set as read: pictures[i][(y × width + x) × 3 + c], rows from the top.
struct FloatSet {
    int width = 0;
    int height = 0;
    std::vector<Vec3> lights;
    std::vector<std::vector<float>> pictures;
    std::vector<std::uint8_t> mask;  // empty, or width × height bytes, non-zero inside
    std::vector<Vec3> truth;         // empty, or width × height normals (y × width + x)
    int Count() const { return static_cast<int>(pictures.size()); }
};

// BASE.INDEX.W.H.float.img.tev
std::string FloatPictureName(const std::string& base, int index, int width, int height);

// The set of a folder: its files ending in ".float.img.tev". nullopt when there are none; throws
// FileError naming the folder when they are not one set (two prefixes or sizes, an index
// missing or without its light file, fewer than 3 or more than kFloatSetMaxLights pictures).
// The mask and true normals of the prefix and size are taken when present.
std::optional<FloatSetFiles> FindFloatSet(const std::string& folder);

// Reads every file of the set (a picture of other than 12 × W × H bytes, a value that is not
// finite or is negative, an unreadable file: FileError naming it).
FloatSet ReadFloatSet(const FloatSetFiles& files);

// One picture of the set: 3 × width × height floats. Throws FileError naming the file when it is
// unreadable, not of exactly 12 × width × height bytes, or holds a negative or non-finite value.
std::vector<float> ReadFloatPicture(const std::string& path, int width, int height);

// The bytes of a picture of count pixels (3 × count floats), and back (bytes of 12 × count).
std::vector<std::uint8_t> EncodeFloatPicture(const float* rgb, std::size_t count);
std::vector<float> DecodeFloatPicture(const std::vector<std::uint8_t>& bytes);

}  // namespace tevra
