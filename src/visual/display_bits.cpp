// The display picture: the result of the current mode as blue, green, red, 0 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "visual/colour_maps.h"
#include "workspace/parallel.h"
#include "workspace/tevra_view.h"

namespace tevra {

namespace {

// Fills one band of columns [x0, x0 + kBand) of the display picture from pixel(x, y) -> Rgb,
// walking down its rows. The maps are held column by column, so the reads stay in cache lines
// already fetched and the writes stay within a few rows.
constexpr int kBand = 8;

template <class PixelFn>
[[gnu::always_inline]] inline void ComposeBand(std::uint8_t* bits, int width, int height, int x0,
                                               const PixelFn& pixel) {
    const int x1 = std::min(width, x0 + kBand);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = bits + 4 * (static_cast<std::size_t>(y) * width + x0);
        for (int x = x0; x < x1; ++x, out += 4) {
            const Rgb c = pixel(x, y);
            const std::uint8_t bytes[4] = {c.b, c.g, c.r, 0};
            std::memcpy(out, bytes, 4);
        }
    }
}

// The whole picture, band by band. Bands write disjoint pixels, so spreading them over threads
// gives the same picture.
template <class PixelFn>
void Compose(std::uint8_t* bits, int width, int height, int threads, const PixelFn& pixel) {
    if (threads <= 1) {
        for (int x0 = 0; x0 < width; x0 += kBand) ComposeBand(bits, width, height, x0, pixel);
        return;
    }
    const int bands = (width + kBand - 1) / kBand;
    ParallelFor(0, bands, threads,
                [&](int band) { ComposeBand(bits, width, height, band * kBand, pixel); });
}

}  // namespace

void CTevraView::UpdateDisplayBits() {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    std::uint8_t* bits = m_displayBits.data();
    const int mode = m_displayMode;
    const bool ready = mode >= 0 && mode < m_modeReadyCount && m_modeReady[mode] != 0;
    const bool isDisplayMode = mode >= MODE_SHADING && mode <= MODE_RENDER;
    // Shading and rendering read the current pair; an index outside the slots shows nothing.
    const bool needsPair = mode == MODE_SHADING || mode == MODE_RENDER;
    const bool pairValid = m_imageIndex >= 0 && m_imageIndex < m_maxPairs;
    if (!ready || !isDisplayMode || (needsPair && !pairValid)) {
        std::fill(m_displayBits.begin(), m_displayBits.end(), 0);
        return;
    }

    if (mode == MODE_NEEDLE) UpdateNeedleImage(MODE_NEEDLE);
    if (mode == MODE_NEEDLE_NEW) UpdateNeedleImage(MODE_NEEDLE_NEW);
    if (mode == MODE_RENDER) UpdateRenderImage();

    const bool colour = m_colorDisplay;
    const int red = m_redIndex, green = m_greenIndex, blue = m_blueIndex;
    const int cx = m_xIndex, cy = m_yIndex, cz = m_zIndex;
    const double pi = m_pi;
    const int threads = ResolveThreadCount(m_threadCount);

    // Three channel bytes, in colour or as their grey level.
    auto triples = [&](const PixelMap8& map) {
        if (colour) {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const PixelTriple& p = map[x][y];
                return Rgb{p[red], p[green], p[blue]};
            });
        } else {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const PixelTriple& p = map[x][y];
                const std::uint8_t grey = GreyLevel(p[red], p[green], p[blue]);
                return Rgb{grey, grey, grey};
            });
        }
    };
    // An albedo, each channel rounded down; the grey level is formed before limiting.
    auto albedo = [&](const Vec3Map& map) {
        if (colour) {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const Vec3& a = map[x][y];
                return Rgb{FloorToByte(a[red]), FloorToByte(a[green]), FloorToByte(a[blue])};
            });
        } else {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const Vec3& a = map[x][y];
                const std::uint8_t grey =
                    GreyLevel(FloorToInt(a[red]), FloorToInt(a[green]), FloorToInt(a[blue]));
                return Rgb{grey, grey, grey};
            });
        }
    };
    auto zenith = [&](const Vec3Map& map) {
        if (colour) {
            Compose(bits, m_width, m_height, threads,
                    [&](int x, int y) { return ZenithRamp(ZenithValue(map[x][y][cz], pi)); });
        } else {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const std::uint8_t grey = ZenithGrey(ZenithValue(map[x][y][cz], pi));
                return Rgb{grey, grey, grey};
            });
        }
    };
    auto azimuth = [&](const Vec3Map& map) {
        if (colour) {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const Vec3& n = map[x][y];
                return HueWheel(AzimuthValue(n[cx], n[cy], pi));
            });
        } else {
            Compose(bits, m_width, m_height, threads, [&](int x, int y) {
                const Vec3& n = map[x][y];
                const std::uint8_t grey = AzimuthGrey(AzimuthValue(n[cx], n[cy], pi));
                return Rgb{grey, grey, grey};
            });
        }
    };

    if (mode == MODE_SHADING)
        triples(m_images[static_cast<std::size_t>(m_imageIndex)]);
    else if (mode == MODE_ALBEDO)
        albedo(m_albedo);
    else if (mode == MODE_ZENITH)
        zenith(m_normal);
    else if (mode == MODE_AZIMUTH)
        azimuth(m_normal);
    else if (mode == MODE_ALBEDO_NEW)
        albedo(m_albedoNew);
    else if (mode == MODE_ZENITH_NEW)
        zenith(m_normalNew);
    else if (mode == MODE_AZIMUTH_NEW)
        azimuth(m_normalNew);
    else if (mode == MODE_NEEDLE || mode == MODE_NEEDLE_NEW)
        triples(m_needleImage);
    else if (mode == MODE_RENDER)
        triples(m_renderImage);
}

}  // namespace tevra
