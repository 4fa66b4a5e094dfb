// The display picture, the needle map and the rendering as kernels over plain inputs, apart from
// any workspace. The workspace's UpdateDisplayBits picks the source of its display mode, draws
// the needle map or the rendering first when the mode shows them, and composes the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "basics/pixel_map.h"
#include "visual/colour_maps.h"

namespace tevra {

// What a display picture shows.
enum class PictureContent {
    Black,      // nothing: every byte 0
    Channels,   // the three bytes of a picture (an input image, the needle map, the rendering)
    Albedo,     // an albedo map, each channel rounded down
    Zenith,     // a normal map's zenith ramp (colour) or grey level
    Azimuth,    // a normal map's hue wheel (colour) or grey level
    Rendering,  // the rendering of RenderShading, shown as Channels shows it, without its map
};

struct PictureSource {
    PictureContent content = PictureContent::Black;
    const PixelMap8* channels = nullptr;  // for Channels
    // The albedo for Albedo, the normals for the angles and the rendering.
    const Vec3Map* vectors = nullptr;
    const Vec3Map* albedos = nullptr;  // the rendering's albedo
    Vec3 light{};                      // the rendering's light
};

struct PictureSettings {
    bool colour = true;                // false: the grey level (r + 2g + b) / 4 of each pixel
    int red = 0, green = 1, blue = 2;  // channel indices of a picture or an albedo
    int x = 0, y = 1, z = 2;           // component indices of a normal
    double pi = 3.141592653589793;
    int threads = 1;  // the picture does not depend on it
};

// Fills bits, width × height × 4 bytes (blue, green, red, 0 for each pixel; rows from the top,
// each left to right), from the source, whose map is width × height (colour_maps.h says how each
// double becomes a byte).
void ComposeDisplayPicture(const PictureSource& source, const PictureSettings& settings, int width,
                           int height, std::uint8_t* bits);

// The BMP file (EncodeDisplayBmp) of the picture ComposeDisplayPicture would fill from each
// source, with the same settings, without the display picture between: the files are made side by
// side and each in bands of columns, on up to settings.threads threads; the bytes do not depend on
// it. Throws std::bad_alloc, and std::length_error as NewBmpFile does.
std::vector<std::vector<std::uint8_t>> BuildPictureFiles(const std::vector<PictureSource>& sources,
                                                         const PictureSettings& settings, int width,
                                                         int height);

// The shade of one pixel of the rendering, light · normal over the components xIndex, yIndex,
// zIndex; each channel's byte is FloorToByte(albedo · shade).
inline double RenderedShade(const Vec3& normal, double lx, double ly, double lz, int xIndex,
                            int yIndex, int zIndex) {
    return lx * normal[xIndex] + ly * normal[yIndex] + lz * normal[zIndex];
}

// The needle map of `normals` into `out` (the same size): black, a white 3 × 3 dot at every
// grid point (8 + 16i, 8 + 16j), and from each a white needle of 15 samples reaching
// ⌊14 · n[xIndex]⌋, ⌊14 · n[yIndex]⌋ pixels away, both clipped to the picture. Drawn in bands
// of columns on up to `threads` threads; the picture does not depend on it.
void DrawNeedleMap(const Vec3Map& normals, int xIndex, int yIndex, PixelMap8& out, int threads = 1);

// The rendering under `light` into `out` (the same size as the maps): per channel
// albedo · (light · normal) over the components xIndex, yIndex, zIndex, rounded down and limited
// to 0..255. Bands of columns go to up to `threads` threads; the picture does not depend on it.
void RenderShading(const Vec3Map& normals, const Vec3Map& albedos, const Vec3& light, int xIndex,
                   int yIndex, int zIndex, PixelMap8& out, int threads = 1);

}  // namespace tevra
