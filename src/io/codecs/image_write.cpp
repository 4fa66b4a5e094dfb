#include "io/codecs/image_write.h"

#include <stdexcept>

#include "io/codecs/exr_codec.h"
#include "io/codecs/png_codec.h"
#include "io/codecs/tiff_codec.h"
#include "io/formats/atomic_file.h"

namespace tevra::imageio {

namespace {

void CheckShape(int width, int height, int channels, std::size_t count, int maxChannels) {
    if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000)
        throw std::invalid_argument("picture size out of range");
    if (channels < 1 || channels > maxChannels) throw std::invalid_argument("bad channel count");
    if (count != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                     static_cast<std::size_t>(channels))
        throw std::invalid_argument("sample count does not match the picture size");
}

void CheckKeys(const std::vector<TextEntry>& text) {
    // PNG keywords: 1 to 79 printable Latin-1 characters.
    for (const TextEntry& entry : text) {
        if (entry.key.empty() || entry.key.size() > 79)
            throw std::invalid_argument("PNG text keyword must have 1 to 79 characters");
        for (unsigned char c : entry.key)
            if (c < 32 || c > 126) throw std::invalid_argument("PNG text keyword must be ASCII");
    }
}

}  // namespace

void WritePng(const std::string& path, const Image& image, const std::vector<TextEntry>& text) {
    CheckShape(image.width, image.height, image.channels, image.samples.size(), 4);
    if (image.bitDepth != 8 && image.bitDepth != 16) throw std::invalid_argument("bit depth");
    CheckKeys(text);
    const std::vector<std::uint8_t> bytes = EncodePng(image, text);
    WriteWholeFile(path, bytes.data(), bytes.size());
}

void WritePng16(const std::string& path, int width, int height, int channels,
                const std::vector<std::uint16_t>& samples, const std::vector<TextEntry>& text,
                double fileGamma) {
    CheckShape(width, height, channels, samples.size(), 4);
    Image image{width, height, channels, 16, samples, fileGamma};
    WritePng(path, image, text);
}

void WritePng8(const std::string& path, int width, int height, int channels,
               const std::vector<std::uint8_t>& samples, const std::vector<TextEntry>& text) {
    const std::vector<std::uint8_t> bytes = Png8Bytes(width, height, channels, samples, text);
    WriteWholeFile(path, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> Png8Bytes(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& samples,
                                    const std::vector<TextEntry>& text, PngPacking packing) {
    CheckShape(width, height, channels, samples.size(), 4);
    CheckKeys(text);
    const Image image{width, height, channels, 8, {samples.begin(), samples.end()}};
    return EncodePng(image, text, packing);
}

void WriteFloatTiff(const std::string& path, int width, int height, int channels,
                    const std::vector<float>& samples, const std::string& description) {
    const std::vector<std::uint8_t> bytes =
        FloatTiffBytes(width, height, channels, samples, description);
    WriteWholeFile(path, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> FloatTiffBytes(int width, int height, int channels,
                                         const std::vector<float>& samples,
                                         const std::string& description) {
    CheckShape(width, height, channels, samples.size(), 3);
    if (channels == 2) throw std::invalid_argument("float TIFF takes 1 or 3 channels");
    const FloatImage image{width, height, channels, samples};
    return EncodeFloatTiff(image, description);
}

void WriteFloatExr(const std::string& path, int width, int height,
                   const std::vector<std::string>& channels, const std::vector<float>& samples,
                   const std::vector<TextEntry>& text) {
    const std::vector<std::uint8_t> bytes =
        EncodeFloatExr(ExrImage{width, height, channels, samples, text});
    WriteWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace tevra::imageio
