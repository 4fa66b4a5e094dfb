// Lossless picture writers. Each one encodes the whole file in memory and replaces the target
// only when it is complete, so a failed write never leaves a half-written picture behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/codecs/image.h"
#include "io/codecs/png_codec.h"

namespace tevra::imageio {

// Writes width × height pixels of `channels` (1 grey, 2 grey + alpha, 3 RGB, 4 RGBA) 16-bit
// samples, rows from the top, channels interleaved, as a PNG file with the given text entries
// (tEXt; iTXt when a text is not plain ASCII). samples must hold width × height × channels
// values. Throws FileError when the file cannot be written, std::invalid_argument for a bad size.
// fileGamma > 0 adds the gAMA chunk (1.0: the samples are linear).
void WritePng16(const std::string& path, int width, int height, int channels,
                const std::vector<std::uint16_t>& samples, const std::vector<TextEntry>& text = {},
                double fileGamma = 0.0);

// The same with 8-bit samples.
void WritePng8(const std::string& path, int width, int height, int channels,
               const std::vector<std::uint8_t>& samples, const std::vector<TextEntry>& text = {});

// Writes an Image (8 or 16 bits) as PNG, as the two writers above.
void WritePng(const std::string& path, const Image& image, const std::vector<TextEntry>& text = {});

// The bytes WritePng8 writes, for files that are put in place together with others, packed as
// asked (png_codec.h). Throws std::invalid_argument as WritePng8.
std::vector<std::uint8_t> Png8Bytes(int width, int height, int channels,
                                    const std::vector<std::uint8_t>& samples,
                                    const std::vector<TextEntry>& text = {},
                                    PngPacking packing = PngPacking::Adaptive);

// Writes width × height pixels of 1 or 3 32-bit float samples (rows from the top, interleaved)
// as an uncompressed TIFF (sample format IEEE float, grey or RGB), with an optional image
// description. Throws FileError or std::invalid_argument as above.
void WriteFloatTiff(const std::string& path, int width, int height, int channels,
                    const std::vector<float>& samples, const std::string& description = "");

// The bytes WriteFloatTiff writes. Throws std::invalid_argument as WriteFloatTiff.
std::vector<std::uint8_t> FloatTiffBytes(int width, int height, int channels,
                                         const std::vector<float>& samples,
                                         const std::string& description = "");

// Writes width × height pixels of float samples, one channel per name ("R", "G", "B", "A"),
// rows from the top, interleaved, as a ZIP-compressed OpenEXR file whose header holds the text
// entries as string attributes. Throws FileError or std::invalid_argument as above.
void WriteFloatExr(const std::string& path, int width, int height,
                   const std::vector<std::string>& channels, const std::vector<float>& samples,
                   const std::vector<TextEntry>& text = {});

}  // namespace tevra::imageio
