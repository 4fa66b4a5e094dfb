#include "io/codecs/image_read.h"

#include "basics/translation.h"
#include "io/codecs/jpeg_codec.h"
#include "io/codecs/png_codec.h"
#include "io/codecs/stb_codec.h"
#include "io/codecs/tiff_codec.h"
#include "io/formats/file_error.h"
#include "io/formats/whole_file.h"

namespace tevra::imageio {

namespace {

Image Decode(const std::string& path, bool headerOnly) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (IsPng(bytes)) return DecodePng(path, bytes, headerOnly, nullptr);
    if (IsJpeg(bytes)) return DecodeJpeg(path, bytes, headerOnly);
    if (IsTiff(bytes)) return DecodeTiff(path, bytes, headerOnly);
    if (IsPnm(bytes) || IsTga(bytes)) return DecodeStb(path, bytes, headerOnly);
    if (bytes.empty()) throw FileError(path, Tr("空のファイルです"));
    throw FileError(path, Tr("対応していない画像形式です（PNG、JPEG、TIFF、TGA、PNM が読めます）"));
}

}  // namespace

Image ReadImage(const std::string& path) { return Decode(path, false); }

void ReadImageSize(const std::string& path, int& width, int& height) {
    const Image header = Decode(path, true);
    width = header.width;
    height = header.height;
}

std::vector<TextEntry> ReadPngText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (!IsPng(bytes)) throw FileError(path, Tr("PNG ではありません"));
    std::vector<TextEntry> text;
    DecodePng(path, bytes, false, &text);
    return text;
}

FloatImage ReadFloatTiff(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    if (!IsTiff(bytes)) throw FileError(path, Tr("TIFF ではありません"));
    return DecodeFloatTiff(path, bytes);
}

}  // namespace tevra::imageio
