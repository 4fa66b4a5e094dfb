/*
 * Lays out an uncompressed 24-bit BMP in memory and copies a display picture into it. NewBmpFile
 * allocates the zeroed buffer and fills in the header, then EncodeDisplayBmp writes the pixels
 * into that buffer. Both take the row length from BmpStride, so the rows land where a reader of
 * the header expects them.
 */
#include "io/formats/bmp_file.h"

#include <limits>
#include <stdexcept>

namespace tevra {

namespace {

// Shifting out one byte at a time gives the little-endian order BMP needs, whatever the machine's
// own order.
void Put16(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// Width 5 has 15 pixel bytes: (15 + 3) / 4 * 4 = 16, so one byte of padding.
std::size_t BmpStride(int width) { return (3 * static_cast<std::size_t>(width) + 3) / 4 * 4; }

std::vector<std::uint8_t> NewBmpFile(int width, int height) {
    if (width <= 0 || height <= 0) throw std::length_error("BMP picture size must be positive");
    const std::size_t stride = BmpStride(width);
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
    // Taking the header off the limit keeps the whole file size, not just the pixels, within
    // bfSize.
    if (pixelBytes > std::numeric_limits<std::uint32_t>::max() - kBmpHeaderSize)
        throw std::length_error("BMP picture too large");

    std::vector<std::uint8_t> file(kBmpHeaderSize + pixelBytes, 0);
    std::uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, static_cast<std::uint32_t>(file.size()));  // bfSize
    Put32(h + 10, kBmpHeaderSize);                          // bfOffBits
    Put32(h + 14, 40);                                      // biSize
    Put32(h + 18, static_cast<std::uint32_t>(width));
    Put32(h + 22, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    Put16(h + 26, 1);                                   // biPlanes
    Put16(h + 28, 24);                                  // biBitCount
    // Compression, image size, resolutions and colour counts stay 0.
    return file;
}

std::vector<std::uint8_t> EncodeDisplayBmp(const std::uint8_t* displayBits, int width, int height) {
    std::vector<std::uint8_t> file = NewBmpFile(width, height);
    const std::size_t stride = BmpStride(width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = displayBits + 4 * static_cast<std::size_t>(width) * y;
        // Flips the row order: with height 3, input row 0 goes to stored row 2.
        std::uint8_t* out =
            file.data() + kBmpHeaderSize + static_cast<std::size_t>(height - 1 - y) * stride;
        // The fourth input byte is skipped, and the row's padding keeps the zeros from NewBmpFile.
        for (int x = 0; x < width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return file;
}

}  // namespace tevra
