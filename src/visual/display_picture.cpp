#include "visual/display_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "basics/parallel.h"
#include "io/formats/bmp_file.h"
#include "visual/colour_maps.h"

namespace tevra {

namespace {

// Where composed pixels go: the top row at `top`, each next row `row` bytes on (negative for a
// file stored from the bottom row up), Bytes per pixel: blue, green, red and, for four, a 0.
template <int Bytes>
struct Layout {
    std::uint8_t* top;
    std::ptrdiff_t row;
};

// Fills the rows [y0, y1) of the columns [x0, x0 + kBand) from pixel(x, y) -> Rgb, walking down
// the rows. The maps are held column by column, so the reads stay in cache lines already fetched
// and the writes stay within a few rows.
constexpr int kBand = 8;

template <int Bytes, class PixelFn>
[[gnu::always_inline]] inline void ComposeBand(const Layout<Bytes>& to, int width, int y0, int y1,
                                               int x0, const PixelFn& pixel) {
    const int x1 = std::min(width, x0 + kBand);
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* out = to.top + y * to.row + Bytes * static_cast<std::ptrdiff_t>(x0);
        for (int x = x0; x < x1; ++x, out += Bytes) {
            const Rgb c = pixel(x, y);
            if constexpr (Bytes == 4) {
                const std::uint8_t bytes[4] = {c.b, c.g, c.r, 0};
                std::memcpy(out, bytes, 4);
            } else {
                out[0] = c.b;
                out[1] = c.g;
                out[2] = c.r;
            }
        }
    }
}

// The rows that one thread takes at a time. Whole rows keep the threads' writes apart (bands of
// columns side by side on different threads would share a cache line in every row), and a block
// reads a run of 32 values of each column.
constexpr int kBlockRows = 32;

int BlockCount(int height) { return (height + kBlockRows - 1) / kBlockRows; }

template <int Bytes, class PixelFn>
void ComposeBlock(const Layout<Bytes>& to, int width, int height, int block, const PixelFn& pixel) {
    const int y0 = block * kBlockRows;
    const int y1 = std::min(height, y0 + kBlockRows);
    for (int x = 0; x < width; x += kBand) ComposeBand(to, width, y0, y1, x, pixel);
}

// Calls visit(pixel) with the function pixel(x, y) -> Rgb of the source's picture.
template <class Visit>
void WithPixels(const PictureSource& source, const PictureSettings& settings, const Visit& visit) {
    const bool colour = settings.colour;
    const int red = settings.red, green = settings.green, blue = settings.blue;
    const int cx = settings.x, cy = settings.y, cz = settings.z;
    const double pi = settings.pi;
    const auto grey = [](std::uint8_t level) { return Rgb{level, level, level}; };

    switch (source.content) {
        case PictureContent::Channels: {
            // Three channel bytes, in colour or as their grey level.
            const PixelMap8& map = *source.channels;
            if (colour)
                return visit([&](int x, int y) {
                    const PixelTriple& p = map[x][y];
                    return Rgb{p[red], p[green], p[blue]};
                });
            return visit([&](int x, int y) {
                const PixelTriple& p = map[x][y];
                return grey(GreyLevel(p[red], p[green], p[blue]));
            });
        }
        case PictureContent::Rendering: {
            // The rendering's channel bytes (RenderShading), shown as Channels shows them: the
            // byte of channel c is the albedo's channel c times the shade.
            const Vec3Map& normals = *source.vectors;
            const Vec3Map& albedos = *source.albedos;
            const double lx = source.light[cx], ly = source.light[cy], lz = source.light[cz];
            if (colour)
                return visit([&](int x, int y) {
                    const double s = RenderedShade(normals[x][y], lx, ly, lz, cx, cy, cz);
                    const Vec3& a = albedos[x][y];
                    return Rgb{FloorToByte(a[red] * s), FloorToByte(a[green] * s),
                               FloorToByte(a[blue] * s)};
                });
            return visit([&](int x, int y) {
                const double s = RenderedShade(normals[x][y], lx, ly, lz, cx, cy, cz);
                const Vec3& a = albedos[x][y];
                return grey(GreyLevel(FloorToByte(a[red] * s), FloorToByte(a[green] * s),
                                      FloorToByte(a[blue] * s)));
            });
        }
        case PictureContent::Albedo: {
            // Each channel rounded down; the grey level is formed before limiting.
            const Vec3Map& map = *source.vectors;
            if (colour)
                return visit([&](int x, int y) {
                    const Vec3& a = map[x][y];
                    return Rgb{FloorToByte(a[red]), FloorToByte(a[green]), FloorToByte(a[blue])};
                });
            return visit([&](int x, int y) {
                const Vec3& a = map[x][y];
                return grey(
                    GreyLevel(FloorToInt(a[red]), FloorToInt(a[green]), FloorToInt(a[blue])));
            });
        }
        case PictureContent::Zenith: {
            const Vec3Map& map = *source.vectors;
            if (colour)
                return visit(
                    [&](int x, int y) { return ZenithRamp(ZenithValue(map[x][y][cz], pi)); });
            return visit(
                [&](int x, int y) { return grey(ZenithGrey(ZenithValue(map[x][y][cz], pi))); });
        }
        case PictureContent::Azimuth: {
            const Vec3Map& map = *source.vectors;
            if (colour)
                return visit([&](int x, int y) {
                    const Vec3& n = map[x][y];
                    return HueWheel(AzimuthValue(n[cx], n[cy], pi));
                });
            return visit([&](int x, int y) {
                const Vec3& n = map[x][y];
                return grey(AzimuthGrey(AzimuthValue(n[cx], n[cy], pi)));
            });
        }
        case PictureContent::Black:
            break;
    }
    visit([](int, int) { return Rgb{}; });
}

}  // namespace

void ComposeDisplayPicture(const PictureSource& source, const PictureSettings& settings, int width,
                           int height, std::uint8_t* bits) {
    if (source.content == PictureContent::Black) {
        std::fill(bits,
                  bits + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                  std::uint8_t{0});
        return;
    }
    const Layout<4> to{bits, 4 * static_cast<std::ptrdiff_t>(width)};
    // Blocks write disjoint pixels, so spreading them over threads gives the same picture.
    WithPixels(source, settings, [&](const auto& pixel) {
        ParallelFor(0, BlockCount(height), settings.threads,
                    [&](int block) { ComposeBlock(to, width, height, block, pixel); });
    });
}

std::vector<std::vector<std::uint8_t>> BuildPictureFiles(const std::vector<PictureSource>& sources,
                                                         const PictureSettings& settings, int width,
                                                         int height) {
    std::vector<std::vector<std::uint8_t>> files(sources.size());
    const int count = static_cast<int>(sources.size());
    const int threads = settings.threads;
    // Each thread zeroes the files it takes, so that their pages are touched side by side.
    ParallelForDynamic(0, count, threads, [&](int i, int) {
        files[static_cast<std::size_t>(i)] = NewBmpFile(width, height);
    });
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(BmpStride(width));
    const int blocks = BlockCount(height);
    // Every block of every picture is an item of its own, taken in order by the next free thread.
    ParallelForDynamic(0, count * blocks, threads, [&](int item, int) {
        const auto at = static_cast<std::size_t>(item / blocks);
        const PictureSource& source = sources[at];
        if (source.content == PictureContent::Black) return;  // the file's zeros
        const Layout<3> to{files[at].data() + kBmpHeaderSize + (height - 1) * stride, -stride};
        WithPixels(source, settings, [&](const auto& pixel) {
            ComposeBlock(to, width, height, item % blocks, pixel);
        });
    });
    return files;
}

}  // namespace tevra
