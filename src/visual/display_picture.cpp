#include "visual/display_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "basics/parallel.h"
#include "visual/colour_maps.h"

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

void ComposeDisplayPicture(const PictureSource& source, const PictureSettings& settings, int width,
                           int height, std::uint8_t* bits) {
    const bool colour = settings.colour;
    const int red = settings.red, green = settings.green, blue = settings.blue;
    const int cx = settings.x, cy = settings.y, cz = settings.z;
    const double pi = settings.pi;
    const int threads = settings.threads;

    // Three channel bytes, in colour or as their grey level.
    auto triples = [&](const PixelMap8& map) {
        if (colour) {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const PixelTriple& p = map[x][y];
                return Rgb{p[red], p[green], p[blue]};
            });
        } else {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const PixelTriple& p = map[x][y];
                const std::uint8_t grey = GreyLevel(p[red], p[green], p[blue]);
                return Rgb{grey, grey, grey};
            });
        }
    };
    // An albedo, each channel rounded down; the grey level is formed before limiting.
    auto albedo = [&](const Vec3Map& map) {
        if (colour) {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const Vec3& a = map[x][y];
                return Rgb{FloorToByte(a[red]), FloorToByte(a[green]), FloorToByte(a[blue])};
            });
        } else {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const Vec3& a = map[x][y];
                const std::uint8_t grey =
                    GreyLevel(FloorToInt(a[red]), FloorToInt(a[green]), FloorToInt(a[blue]));
                return Rgb{grey, grey, grey};
            });
        }
    };
    auto zenith = [&](const Vec3Map& map) {
        if (colour) {
            Compose(bits, width, height, threads,
                    [&](int x, int y) { return ZenithRamp(ZenithValue(map[x][y][cz], pi)); });
        } else {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const std::uint8_t grey = ZenithGrey(ZenithValue(map[x][y][cz], pi));
                return Rgb{grey, grey, grey};
            });
        }
    };
    auto azimuth = [&](const Vec3Map& map) {
        if (colour) {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const Vec3& n = map[x][y];
                return HueWheel(AzimuthValue(n[cx], n[cy], pi));
            });
        } else {
            Compose(bits, width, height, threads, [&](int x, int y) {
                const Vec3& n = map[x][y];
                const std::uint8_t grey = AzimuthGrey(AzimuthValue(n[cx], n[cy], pi));
                return Rgb{grey, grey, grey};
            });
        }
    };

    switch (source.content) {
        case PictureContent::Channels:
            triples(*source.channels);
            return;
        case PictureContent::Albedo:
            albedo(*source.vectors);
            return;
        case PictureContent::Zenith:
            zenith(*source.vectors);
            return;
        case PictureContent::Azimuth:
            azimuth(*source.vectors);
            return;
        case PictureContent::Black:
            break;
    }
    std::fill(bits, bits + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
              std::uint8_t{0});
}

}  // namespace tevra
