// The needle map and the rendered picture, drawn on demand by the display composition.
#include <algorithm>
#include <cmath>

#include "visual/colour_maps.h"
#include "workspace/tevra_view.h"

namespace tevra {

namespace {

constexpr int kGridStart = 8;
constexpr int kGridPitch = 16;
constexpr int kNeedleScale = 14;  // pixels per unit of a normal component
constexpr int kNeedleSteps = 14;  // samples 0..14 along a needle

}  // namespace

void CTevraView::UpdateNeedleImage(int mode) {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    const Vec3Map& normals = mode == MODE_NEEDLE_NEW ? m_normalNew : m_normal;
    const PixelTriple white{{255, 255, 255}};
    std::fill(m_needleImage.Data(), m_needleImage.Data() + m_needleImage.Size(), PixelTriple{});

    // Dots: 3 × 3 blocks around every grid point, clipped to the picture.
    for (int cx = kGridStart; cx < m_width; cx += kGridPitch) {
        for (int cy = kGridStart; cy < m_height; cy += kGridPitch) {
            for (int x = std::max(0, cx - 1); x <= std::min(m_width - 1, cx + 1); ++x)
                for (int y = std::max(0, cy - 1); y <= std::min(m_height - 1, cy + 1); ++y)
                    m_needleImage[x][y] = white;
        }
    }

    // Needles: 15 samples from the grid point to (x0 + dx, y0 + dy), rounded half up. The
    // positions are formed in double, exact for every offset an int holds, and tested against
    // the picture before they become indices.
    for (int x0 = kGridStart; x0 < m_width; x0 += kGridPitch) {
        for (int y0 = kGridStart; y0 < m_height; y0 += kGridPitch) {
            const Vec3& n = normals[x0][y0];
            const double dx = FloorToInt(kNeedleScale * n[m_xIndex]);
            const double dy = FloorToInt(kNeedleScale * n[m_yIndex]);
            for (int k = 0; k <= kNeedleSteps; ++k) {
                const double px = std::floor((kNeedleScale * x0 + k * dx) / 14.0 + 0.5);
                const double py = std::floor((kNeedleScale * y0 + k * dy) / 14.0 + 0.5);
                if (px >= 0.0 && px < m_width && py >= 0.0 && py < m_height)
                    m_needleImage[static_cast<int>(px)][static_cast<int>(py)] = white;
            }
        }
    }
}

void CTevraView::UpdateRenderImage() {
    if (!m_usable || m_imageIndex < 0 || m_imageIndex >= m_maxPairs) return;
    WaitCursor wait(m_window);
    const Vec3& light = m_lights[static_cast<std::size_t>(m_imageIndex)];
    const double lx = light[m_xIndex], ly = light[m_yIndex], lz = light[m_zIndex];
    // Both maps are held column by column, so one walk over the blocks visits (x, y) with x
    // outer and y inner.
    const Vec3* normal = m_normalNew.Data();
    const Vec3* albedo = m_albedoNew.Data();
    PixelTriple* out = m_renderImage.Data();
    const std::size_t count = m_renderImage.Size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec3& n = normal[i];
        const double s = lx * n[m_xIndex] + ly * n[m_yIndex] + lz * n[m_zIndex];
        for (int c = 0; c < 3; ++c) out[i][c] = FloorToByte(albedo[i][c] * s);
    }
}

}  // namespace tevra
