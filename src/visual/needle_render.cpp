// The needle map and the rendered picture, drawn on demand by the display composition.
#include <algorithm>
#include <cmath>

#include "basics/parallel.h"
#include "visual/colour_maps.h"
#include "visual/display_picture.h"

namespace tevra {

namespace {

constexpr int kGridStart = 8;
constexpr int kGridPitch = 16;
constexpr int kNeedleScale = 14;  // pixels per unit of a normal component
constexpr int kNeedleSteps = 14;  // samples 0..14 along a needle
constexpr int kBandColumns = 32;  // columns per band of work of the threads, at least

// Pixels [begin, end) of the rendering, Lambert without shadows limited to bytes. Everything
// comes in as arguments, so that the byte stores, which may alias anything, do not make the
// compiler read the inputs again for every pixel.
void RenderPixels(const Vec3* normal, const Vec3* albedo, PixelTriple* out, std::size_t begin,
                  std::size_t end, double lx, double ly, double lz, int xIndex, int yIndex,
                  int zIndex) {
    for (std::size_t i = begin; i < end; ++i) {
        const double s = RenderedShade(normal[i], lx, ly, lz, xIndex, yIndex, zIndex);
        for (int c = 0; c < 3; ++c) out[i][c] = FloorToByte(albedo[i][c] * s);
    }
}

}  // namespace

void DrawNeedleMap(const Vec3Map& normals, int xIndex, int yIndex, PixelMap8& out, int threads) {
    const int width = out.Columns();
    const int height = out.Rows();
    const PixelTriple white{{255, 255, 255}};

    // One band of columns per thread. Each band clears its columns and draws every dot and
    // needle sample that falls into them, so no two threads write one pixel; every mark is the
    // same white, so the picture is the one the whole-picture passes draw, for any band count.
    const int bands = std::max(1, std::min(threads, width / kBandColumns));
    const int bandWidth = (width + bands - 1) / bands;
    ParallelFor(0, bands, threads, [&](int band) {
        const int bx0 = band * bandWidth, bx1 = std::min(width, bx0 + bandWidth);
        if (bx0 >= bx1) return;
        std::fill(out[bx0], out[bx0] + static_cast<std::size_t>(bx1 - bx0) * height, PixelTriple{});

        // Dots: 3 × 3 blocks around every grid point, clipped to the picture.
        for (int cx = kGridStart; cx < width; cx += kGridPitch) {
            for (int cy = kGridStart; cy < height; cy += kGridPitch) {
                for (int x = std::max(bx0, cx - 1); x <= std::min(bx1 - 1, cx + 1); ++x)
                    for (int y = std::max(0, cy - 1); y <= std::min(height - 1, cy + 1); ++y)
                        out[x][y] = white;
            }
        }

        // Needles: 15 samples from the grid point to (x0 + dx, y0 + dy), rounded half up. The
        // positions are formed in double, exact for every offset an int holds, and tested
        // against the band and the picture before they become indices. The samples lie between
        // x0 and x0 + dx, so a needle that stays outside the band is passed over.
        for (int x0 = kGridStart; x0 < width; x0 += kGridPitch) {
            for (int y0 = kGridStart; y0 < height; y0 += kGridPitch) {
                const Vec3& n = normals[x0][y0];
                const double dx = FloorToInt(kNeedleScale * n[xIndex]);
                const double from = x0, to = x0 + dx;
                if (std::max(from, to) < bx0 || std::min(from, to) >= bx1) continue;
                const double dy = FloorToInt(kNeedleScale * n[yIndex]);
                for (int k = 0; k <= kNeedleSteps; ++k) {
                    const double px = std::floor((kNeedleScale * x0 + k * dx) / 14.0 + 0.5);
                    const double py = std::floor((kNeedleScale * y0 + k * dy) / 14.0 + 0.5);
                    if (px >= bx0 && px < bx1 && py >= 0.0 && py < height)
                        out[static_cast<int>(px)][static_cast<int>(py)] = white;
                }
            }
        }
    });
}

void RenderShading(const Vec3Map& normals, const Vec3Map& albedos, const Vec3& light, int xIndex,
                   int yIndex, int zIndex, PixelMap8& out, int threads) {
    const double lx = light[xIndex], ly = light[yIndex], lz = light[zIndex];
    // Both maps are held column by column, so one walk over the blocks visits (x, y) with x
    // outer and y inner. Each pixel depends on its own inputs only, so bands of columns go to
    // the threads.
    const Vec3* normal = normals.Data();
    const Vec3* albedo = albedos.Data();
    PixelTriple* pixels = out.Data();
    const std::size_t bandPixels = static_cast<std::size_t>(kBandColumns) * out.Rows();
    const std::size_t count = out.Size();
    const int bands = static_cast<int>((count + bandPixels - 1) / bandPixels);
    ParallelFor(0, bands, threads, [&](int band) {
        RenderPixels(normal, albedo, pixels, band * bandPixels,
                     std::min(count, (band + 1) * bandPixels), lx, ly, lz, xIndex, yIndex, zIndex);
    });
}

}  // namespace tevra
