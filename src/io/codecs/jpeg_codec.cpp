#include "io/codecs/jpeg_codec.h"

// jpeglib.h needs the declarations of stdio.h first.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <new>

#include "basics/translation.h"
#include "io/codecs/size_limit.h"
#include "io/formats/file_error.h"

namespace tevra::imageio {

namespace {

// As with libpng: errors jump back to the phase function that armed the buffer, whose locals
// are all trivially destructible.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void OnError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// Level −1 is a warning: a picture cut short (libjpeg fills the rest with grey) or damaged
// data. Such a picture is not the photograph, so it fails like an error; trace messages of the
// other levels are dropped.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) OnError(info);
}

struct Decoder {
    jpeg_decompress_struct info{};
    JpegError error;
    bool created = false;
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

bool ReadHeader(Decoder& d, const std::vector<std::uint8_t>& bytes) {
    if (setjmp(d.error.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    return true;
}

bool Start(Decoder& d) {
    if (setjmp(d.error.jump)) return false;
    // Grey stays grey; every other colour model is converted to RGB by the library.
    d.info.out_color_space = d.info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d.info);
    return true;
}

bool ReadRows(Decoder& d, std::uint8_t* raw, std::size_t rowBytes) {
    if (setjmp(d.error.jump)) return false;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = raw + static_cast<std::size_t>(d.info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

bool IsJpeg(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Image DecodeJpeg(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly) {
    Decoder d;
    d.info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = OnError;
    d.error.manager.emit_message = OnMessage;
    const auto fail = [&] {
        return FileError(path,
                         std::string(Tr("JPEG として読めません（")) + d.error.message + Tr("）"));
    };
    if (!ReadHeader(d, bytes)) throw fail();
    if (d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK)
        throw FileError(path, Tr("CMYK の JPEG には対応していません（RGB で保存してください）"));
    Image image;
    image.width = static_cast<int>(d.info.image_width);
    image.height = static_cast<int>(d.info.image_height);
    image.channels = d.info.jpeg_color_space == JCS_GRAYSCALE ? 1 : 3;
    image.bitDepth = 8;
    if (headerOnly) return image;
    if (!Start(d)) throw fail();
    image.channels = d.info.output_components;
    const std::size_t rowBytes = static_cast<std::size_t>(d.info.output_width) * image.channels;
    if (!PlausiblePictureSize(static_cast<double>(rowBytes) * d.info.output_height, bytes.size()))
        throw FileError(path,
                        Tr("JPEG として読めません（画像の大きさに対してデータが足りません）"));
    std::vector<std::uint8_t> raw(rowBytes * d.info.output_height);
    if (!ReadRows(d, raw.data(), rowBytes)) throw fail();
    image.samples.assign(raw.begin(), raw.end());
    return image;
}

}  // namespace tevra::imageio
