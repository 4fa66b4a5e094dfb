#include "io/codecs/png_codec.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "basics/translation.h"
#include "io/codecs/size_limit.h"
#include "io/formats/file_error.h"

namespace tevra::imageio {

namespace {

// libpng reports errors through a callback that must not return: it jumps back to the phase
// function that armed the jump buffer. The phase functions hold only trivially destructible
// locals, so the jump skips no destructor.
struct PngContext {
    std::jmp_buf jump;
    char message[256] = {};
    const std::vector<std::uint8_t>* input = nullptr;
    std::size_t position = 0;
    std::vector<std::uint8_t>* output = nullptr;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", message);
    std::longjmp(context->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    if (context->input->size() - context->position < length) png_error(png, "file ends early");
    std::memcpy(data, context->input->data() + context->position, length);
    context->position += length;
}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    bool ok = true;
    try {
        context->output->insert(context->output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

struct ReadHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Whether every chunk of a PNG file in memory fits in the file: libpng allocates room for a chunk
// from the length in its header, so a damaged length (a text chunk claiming gigabytes) would
// make it take memory that the file cannot fill.
bool ChunksFitInFile(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 8;  // after the signature
    while (bytes.size() - at >= 8) {
        const std::uint64_t length = static_cast<std::uint64_t>(bytes[at]) << 24 |
                                     static_cast<std::uint64_t>(bytes[at + 1]) << 16 |
                                     static_cast<std::uint64_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length + 12 > bytes.size() - at) return false;  // length, type, data and CRC
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
        at += static_cast<std::size_t>(length) + 12;
    }
    return true;  // a file cut short between chunks is libpng's to report
}

struct WriteHandles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteHandles() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    int bitDepth = 0;
    png_size_t rowBytes = 0;
    double fileGamma = 0.0;
};

// Reads the header and sets the transformations: palette to RGB, low-bit grey to 8 bits.
bool ReadHeader(PngContext& context, ReadHandles& handles, Header& header) {
    if (setjmp(context.jump)) return false;
    png_structp png = handles.png;
    png_infop info = handles.info;
    png_set_read_fn(png, &context, OnRead);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.channels = png_get_channels(png, info);
    header.bitDepth = png_get_bit_depth(png, info);
    header.rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadRows(PngContext& context, ReadHandles& handles, png_bytep* rows) {
    if (setjmp(context.jump)) return false;
    png_read_image(handles.png, rows);
    png_read_end(handles.png, handles.info);
    return true;
}

bool WriteAll(PngContext& context, WriteHandles& handles, const Header& header, png_bytep* rows,
              png_textp text, int textCount, PngPacking packing) {
    if (setjmp(context.jump)) return false;
    png_structp png = handles.png;
    png_infop info = handles.info;
    png_set_write_fn(png, &context, OnWrite, OnFlush);
    static const int kColourTypes[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                       PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    png_set_IHDR(png, info, header.width, header.height, header.bitDepth,
                 kColourTypes[header.channels], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Level 3 writes a normal map in less than half the time of the default for 7 % more bytes.
    png_set_compression_level(png, 3);
    if (packing == PngPacking::FlatAreas) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_strategy(png, Z_RLE);
    }
    if (textCount > 0) png_set_text(png, info, text, textCount);
    if (header.fileGamma > 0.0) png_set_gAMA(png, info, header.fileGamma);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

bool IsPng(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

Image DecodePng(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly,
                std::vector<TextEntry>* text) {
    PngContext context;
    context.input = &bytes;
    ReadHandles handles;
    handles.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    if (handles.png == nullptr) throw std::bad_alloc();
    handles.info = png_create_info_struct(handles.png);
    if (handles.info == nullptr) throw std::bad_alloc();
    // Photographs can be large; libpng's default limit of 1,000,000 pixels a side stays.
    if (bytes.size() < 8 || !ChunksFitInFile(bytes))
        throw FileError(path, Tr("PNG として読めません（チャンクがファイルに収まりません）"));
    Header header;
    if (!ReadHeader(context, handles, header))
        throw FileError(path,
                        std::string(Tr("PNG として読めません（")) + context.message + Tr("）"));
    Image image;
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.channels = header.channels;
    image.bitDepth = header.bitDepth;
    if (headerOnly) return image;
    if (!PlausiblePictureSize(static_cast<double>(header.rowBytes) * header.height, bytes.size()))
        throw FileError(path, Tr("PNG として読めません（画像の大きさに対してデータが足りません）"));

    std::vector<png_byte> raw(header.rowBytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = raw.data() + y * header.rowBytes;
    if (!ReadRows(context, handles, rows.data()))
        throw FileError(path,
                        std::string(Tr("PNG として読めません（")) + context.message + Tr("）"));

    const std::size_t count = static_cast<std::size_t>(header.width) * header.height *
                              static_cast<std::size_t>(header.channels);
    image.samples.resize(count);
    if (header.bitDepth == 16) {
        for (std::size_t y = 0; y < header.height; ++y) {
            const png_byte* row = rows[y];
            std::uint16_t* out = image.samples.data() + y * header.width * header.channels;
            for (std::size_t i = 0; i < static_cast<std::size_t>(header.width) * header.channels;
                 ++i)
                out[i] = static_cast<std::uint16_t>((row[2 * i] << 8) | row[2 * i + 1]);
        }
    } else {
        for (std::size_t y = 0; y < header.height; ++y) {
            const png_byte* row = rows[y];
            std::uint16_t* out = image.samples.data() + y * header.width * header.channels;
            for (std::size_t i = 0; i < static_cast<std::size_t>(header.width) * header.channels;
                 ++i)
                out[i] = row[i];
        }
    }
    if (text != nullptr) {
        png_textp entries = nullptr;
        const int n = png_get_text(handles.png, handles.info, &entries, nullptr);
        for (int i = 0; i < n; ++i) {
            const std::size_t length =
                entries[i].compression > 0 ? entries[i].itxt_length : entries[i].text_length;
            text->push_back({entries[i].key, std::string(entries[i].text, length)});
        }
    }
    return image;
}

std::vector<std::uint8_t> EncodePng(const Image& image, const std::vector<TextEntry>& text,
                                    PngPacking packing) {
    Header header;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.channels = image.channels;
    header.bitDepth = image.bitDepth;
    header.fileGamma = image.fileGamma;
    const std::size_t rowSamples = static_cast<std::size_t>(image.width) * image.channels;
    const std::size_t sampleBytes = image.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> raw(rowSamples * sampleBytes * image.height);
    std::vector<png_bytep> rows(image.height);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        png_byte* row = raw.data() + y * rowSamples * sampleBytes;
        rows[y] = row;
        const std::uint16_t* in = image.samples.data() + y * rowSamples;
        if (sampleBytes == 2) {
            for (std::size_t i = 0; i < rowSamples; ++i) {
                row[2 * i] = static_cast<png_byte>(in[i] >> 8);
                row[2 * i + 1] = static_cast<png_byte>(in[i] & 0xFF);
            }
        } else {
            for (std::size_t i = 0; i < rowSamples; ++i) row[i] = static_cast<png_byte>(in[i]);
        }
    }
    // png_text points into the strings, which outlive the encoding.
    std::vector<png_text> entries(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        png_text& e = entries[i];
        std::memset(&e, 0, sizeof e);
        e.key = const_cast<char*>(text[i].key.c_str());
        e.text = const_cast<char*>(text[i].value.c_str());
        if (IsAscii(text[i].value)) {
            e.compression = PNG_TEXT_COMPRESSION_NONE;
            e.text_length = text[i].value.size();
        } else {
            e.compression = PNG_ITXT_COMPRESSION_NONE;  // UTF-8 text needs iTXt
            e.itxt_length = text[i].value.size();
            e.lang = const_cast<char*>("");
            e.lang_key = const_cast<char*>("");
        }
    }

    std::vector<std::uint8_t> output;
    PngContext context;
    context.output = &output;
    WriteHandles handles;
    handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
    if (handles.png == nullptr) throw std::bad_alloc();
    handles.info = png_create_info_struct(handles.png);
    if (handles.info == nullptr) throw std::bad_alloc();
    if (!WriteAll(context, handles, header, rows.data(), entries.data(),
                  static_cast<int>(entries.size()), packing)) {
        if (std::strcmp(context.message, "out of memory") == 0) throw std::bad_alloc();
        throw std::invalid_argument(std::string("PNG encoding failed: ") + context.message);
    }
    return output;
}

}  // namespace tevra::imageio
