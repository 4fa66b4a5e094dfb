// The needle map and the rendered picture, drawn on demand by the display composition.
#include <algorithm>
#include <cmath>

#include "visual/colour_maps.h"
#include "visual/display_picture.h"

namespace tevra {

namespace {

constexpr int kGridStart = 8;
constexpr int kGridPitch = 16;
constexpr int kNeedleScale = 14;  // pixels per unit of a normal component
constexpr int kNeedleSteps = 14;  // samples 0..14 along a needle

}  // namespace

void DrawNeedleMap(const Vec3Map& normals, int xIndex, int yIndex, PixelMap8& out) {
    const int width = out.Columns();
    const int height = out.Rows();
    const PixelTriple white{{255, 255, 255}};
    std::fill(out.Data(), out.Data() + out.Size(), PixelTriple{});

    // Dots: 3 × 3 blocks around every grid point, clipped to the picture.
    for (int cx = kGridStart; cx < width; cx += kGridPitch) {
        for (int cy = kGridStart; cy < height; cy += kGridPitch) {
            for (int x = std::max(0, cx - 1); x <= std::min(width - 1, cx + 1); ++x)
                for (int y = std::max(0, cy - 1); y <= std::min(height - 1, cy + 1); ++y)
                    out[x][y] = white;
        }
    }

    // Needles: 15 samples from the grid point to (x0 + dx, y0 + dy), rounded half up. The
    // positions are formed in double, exact for every offset an int holds, and tested against
    // the picture before they become indices.
    for (int x0 = kGridStart; x0 < width; x0 += kGridPitch) {
        for (int y0 = kGridStart; y0 < height; y0 += kGridPitch) {
            const Vec3& n = normals[x0][y0];
            const double dx = FloorToInt(kNeedleScale * n[xIndex]);
            const double dy = FloorToInt(kNeedleScale * n[yIndex]);
            for (int k = 0; k <= kNeedleSteps; ++k) {
                const double px = std::floor((kNeedleScale * x0 + k * dx) / 14.0 + 0.5);
                const double py = std::floor((kNeedleScale * y0 + k * dy) / 14.0 + 0.5);
                if (px >= 0.0 && px < width && py >= 0.0 && py < height)
                    out[static_cast<int>(px)][static_cast<int>(py)] = white;
            }
        }
    }
}

void RenderShading(const Vec3Map& normals, const Vec3Map& albedos, const Vec3& light, int xIndex,
                   int yIndex, int zIndex, PixelMap8& out) {
    const double lx = light[xIndex], ly = light[yIndex], lz = light[zIndex];
    // Both maps are held column by column, so one walk over the blocks visits (x, y) with x
    // outer and y inner.
    const Vec3* normal = normals.Data();
    const Vec3* albedo = albedos.Data();
    PixelTriple* pixels = out.Data();
    const std::size_t count = out.Size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3& n = normal[i];
        const double s = lx * n[xIndex] + ly * n[yIndex] + lz * n[zIndex];
        for (int c = 0; c < 3; ++c) pixels[i][c] = FloorToByte(albedo[i][c] * s);
    }
}

}  // namespace tevra
