/*
 * Converts between TIFF bytes in memory and arrays of samples through libtiff. Each entry point
 * wraps its byte vector in a MemoryStream, and OpenStream gives libtiff the Stream callbacks that
 * work on it. The decoders then take the Layout, check it before allocating, and let ReadSamples
 * gather strips, tiles or planes into one interleaved buffer; DecodeTiff leaves kinds it does not
 * unpack itself to libtiff's RGBA conversion. Errors reported by libtiff travel through a
 * thread-local string into the FileError that Damaged builds.
 */
#include "io/codecs/tiff_codec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>

#include "basics/translation.h"
#include "io/codecs/size_limit.h"
#include "io/formats/file_error.h"

namespace tevra::imageio {

namespace {

// libtiff's handlers are process-wide; the last error of this thread is kept for the report.
thread_local std::string t_lastError;

// Each call replaces the text before it, so the last error stands. Messages longer than 511
// characters are cut by vsnprintf.
void OnError(const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    t_lastError = module != nullptr ? std::string(module) + ": " + text : std::string(text);
}

// The handlers belong to the whole process, so they are set once even when several threads open
// their first TIFF together.
void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(OnError);
        TIFFSetWarningHandler(nullptr);  // cameras write many unknown tags
    });
}

// A TIFF "file" in memory for libtiff's client interface.
struct MemoryStream {
    // One of the two pointers is set by the caller: writable for encoding, data for decoding.
    // Neither is owned, so the vector must outlive the TIFF handle.
    std::vector<std::uint8_t>* writable = nullptr;
    const std::vector<std::uint8_t>* data = nullptr;
    toff_t position = 0;
    std::size_t Size() const { return writable != nullptr ? writable->size() : data->size(); }
};

// Returns fewer bytes than asked near the end and 0 at or past it, which libtiff takes as a short
// read. An encoding stream can be read too, from what has been written so far.
tsize_t StreamRead(thandle_t handle, tdata_t buffer, tsize_t size) {
    auto* s = static_cast<MemoryStream*>(handle);
    const std::size_t total = s->Size();
    if (s->position >= total) return 0;
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(size), total - s->position);
    const std::uint8_t* from = s->writable != nullptr ? s->writable->data() : s->data->data();
    std::memcpy(buffer, from + s->position, n);
    s->position += n;
    return static_cast<tsize_t>(n);
}

// Overwrites bytes already there and grows the vector only past its end; after a seek beyond the
// end, resize fills the gap with zeros. With 100 bytes held and the position at 120, writing 10
// leaves 130. Failure to allocate becomes -1, because a bad_alloc must not unwind through
// libtiff's C code.
tsize_t StreamWrite(thandle_t handle, tdata_t buffer, tsize_t size) {
    auto* s = static_cast<MemoryStream*>(handle);
    if (s->writable == nullptr) return -1;
    const std::size_t end = static_cast<std::size_t>(s->position) + static_cast<std::size_t>(size);
    try {
        if (s->writable->size() < end) s->writable->resize(end);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(s->writable->data() + s->position, buffer, static_cast<std::size_t>(size));
    s->position = end;
    return size;
}

// The position may go past the end: a read there gives 0 bytes and a write extends the vector. The
// offset is unsigned, so a step backwards arrives as a wrapped value and the addition wraps it
// back.
toff_t StreamSeek(thandle_t handle, toff_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(handle);
    switch (whence) {
        case SEEK_SET:
            s->position = offset;
            break;
        case SEEK_CUR:
            s->position += offset;
            break;
        case SEEK_END:
            s->position = s->Size() + offset;
            break;
        default:
            return static_cast<toff_t>(-1);
    }
    return s->position;
}

// Nothing to release: the bytes belong to the caller.
int StreamClose(thandle_t) { return 0; }
toff_t StreamSize(thandle_t handle) { return static_cast<MemoryStream*>(handle)->Size(); }
// Returning 0 says that mapping is not available, so libtiff goes through StreamRead.
int StreamMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void StreamUnmap(thandle_t, tdata_t, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// Clears the last error first, so that a failure with this file is not reported with the message
// of an earlier one. The stream is kept by address and must stay in place until the handle is
// closed. The handle is null when libtiff refuses the bytes.
TiffHandle OpenStream(MemoryStream& stream, const char* mode) {
    InstallHandlers();
    t_lastError.clear();
    return TiffHandle(TIFFClientOpen("memory", mode, &stream, StreamRead, StreamWrite, StreamSeek,
                                     StreamClose, StreamSize, StreamMap, StreamUnmap));
}

// Uses what libtiff last reported on this thread since OpenStream, or a plain "damaged" when it
// reported nothing.
FileError Damaged(const std::string& path) {
    return FileError(
        path, Tr("TIFF として読めません（") +
                  (t_lastError.empty() ? std::string(Tr("壊れています")) : t_lastError) + Tr("）"));
}

// The member types matter: TIFFGetField writes through untyped variable arguments, so each member
// must have the width libtiff expects for its tag.
struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t bits = 1;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
};

// The decoded bytes of a layout: every sample of every pixel, at least one byte each.
double DecodedBytes(const Layout& l, double bytesPerSample) {
    // Computed in double from the first factor on, because a 32-bit product would already wrap at
    // 65,536 × 65,536 pixels.
    return static_cast<double>(l.width) * l.height * l.samplesPerPixel * bytesPerSample;
}

// A missing width or height leaves 0, which the decoders refuse. The Defaulted calls fill in the
// standard's value for absent tags, such as 1 bit and 1 sample per pixel.
Layout ReadLayout(TIFF* tif) {
    Layout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    // Photometric has no default in the standard, so it is chosen by the sample count: three or
    // more mean RGB, fewer mean grey with black at 0.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    return l;
}

// Reads every sample of whole-byte width into one interleaved buffer, rows from the top,
// from strips or tiles, contiguous or in separate planes.
bool ReadSamples(TIFF* tif, const Layout& l, std::vector<std::uint8_t>& out) {
    const std::size_t sampleBytes = l.bits / 8;
    const std::size_t spp = l.samplesPerPixel;
    const std::size_t pixelBytes = sampleBytes * spp;
    out.assign(static_cast<std::size_t>(l.width) * l.height * pixelBytes, 0);
    // With one sample per pixel both arrangements are the same, so the quicker contiguous path
    // serves.
    const bool separate = l.planar == PLANARCONFIG_SEPARATE && spp > 1;
    const std::size_t planes = separate ? spp : 1;
    const std::size_t chunkSpp = separate ? 1 : spp;  // samples per pixel inside one plane
    // Copies `count` pixels of one plane's row into the interleaved buffer.
    const auto place = [&](const std::uint8_t* from, std::uint32_t x, std::uint32_t y,
                           std::size_t count, std::size_t plane) {
        std::uint8_t* to = out.data() + (static_cast<std::size_t>(y) * l.width + x) * pixelBytes;
        if (!separate) {
            std::memcpy(to, from, count * pixelBytes);
            return;
        }
        // Spreads one plane's samples over the interleaved pixels. For three 16-bit samples a
        // pixel has 6 bytes, so pixel 2 of plane 1 goes to byte 2 × 6 + 1 × 2 = 14 from the start
        // of the run.
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(to + i * pixelBytes + plane * sampleBytes, from + i * sampleBytes,
                        sampleBytes);
    };
    if (TIFFIsTiled(tif)) {
        std::uint32_t tw = 0, th = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
        if (tw == 0 || th == 0) return false;
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize(tif)));
        // The copies below step through the tile by the layout's sizes, so a buffer that libtiff
        // sizes smaller would be read past its end.
        if (tile.size() < static_cast<std::size_t>(tw) * th * chunkSpp * sampleBytes) return false;
        for (std::size_t plane = 0; plane < planes; ++plane)
            for (std::uint32_t ty = 0; ty < l.height; ty += th)
                for (std::uint32_t tx = 0; tx < l.width; tx += tw) {
                    if (TIFFReadTile(tif, tile.data(), tx, ty, 0,
                                     static_cast<std::uint16_t>(plane)) < 0)
                        return false;
                    // Tiles at the right and bottom edges are stored whole, with padding. For a
                    // width of 100 and tiles of 64, the second tile gives 36 columns, while its
                    // rows are still 64 pixels apart.
                    const std::size_t columns = std::min(tw, l.width - tx);
                    for (std::uint32_t r = 0; r < th && ty + r < l.height; ++r)
                        place(
                            tile.data() + static_cast<std::size_t>(r) * tw * chunkSpp * sampleBytes,
                            tx, ty + r, columns, plane);
                }
        return true;
    }
    std::vector<std::uint8_t> line(static_cast<std::size_t>(TIFFScanlineSize(tif)));
    // The same guard as for tiles: place reads a full row from this buffer.
    if (line.size() < static_cast<std::size_t>(l.width) * chunkSpp * sampleBytes) return false;
    // Rows go in rising order within each plane, as compressed strips can only be decoded
    // forwards.
    for (std::size_t plane = 0; plane < planes; ++plane)
        for (std::uint32_t y = 0; y < l.height; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, static_cast<std::uint16_t>(plane)) < 0)
                return false;
            place(line.data(), 0, y, l.width, plane);
        }
    return true;
}

}  // namespace

bool IsTiff(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) return false;
    // The byte-order mark decides which end the version number's low byte is on: 42 is classic
    // TIFF, 43 is BigTIFF.
    const bool little =
        bytes[0] == 'I' && bytes[1] == 'I' && bytes[3] == 0 && (bytes[2] == 42 || bytes[2] == 43);
    const bool big =
        bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
    return little || big;
}

Image DecodeTiff(const std::string& path, const std::vector<std::uint8_t>& bytes, bool headerOnly) {
    MemoryStream stream;
    stream.data = &bytes;
    // The "m" turns off memory mapping. The handle is declared after the stream, so it is
    // destroyed first and TIFFClose still finds the stream alive.
    TiffHandle tif = OpenStream(stream, "rm");
    if (!tif) throw Damaged(path);
    const Layout l = ReadLayout(tif.get());
    Image image;
    image.width = static_cast<int>(l.width);
    image.height = static_cast<int>(l.height);
    if (l.width == 0 || l.height == 0 || l.width > 1000000 || l.height > 1000000)
        throw FileError(path, Tr("TIFF の大きさがおかしくなっています"));
    if (l.sampleFormat == SAMPLEFORMAT_IEEEFP)
        throw FileError(
            path,
            Tr("浮動小数点の TIFF には対応していません（8 または 16 ビットで保存してください）"));
    const bool grey =
        l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = l.photometric == PHOTOMETRIC_RGB && l.samplesPerPixel >= 3;
    // Whole-byte unsigned samples of grey or RGB are unpacked here, which keeps 16-bit values; the
    // RGBA conversion below would reduce them to 8. An untyped sample format counts as unsigned.
    const bool direct =
        (grey || rgb) && (l.bits == 8 || l.bits == 16) &&
        (l.sampleFormat == SAMPLEFORMAT_UINT || l.sampleFormat == SAMPLEFORMAT_VOID);
    if (direct) {
        // Keep colour and one alpha sample; further extra samples are dropped.
        image.channels =
            rgb ? std::min<int>(l.samplesPerPixel, 4) : std::min<int>(l.samplesPerPixel, 2);
        image.bitDepth = l.bits;
        if (headerOnly) return image;
        // Uses the file's full sample count, not the channels kept, since ReadSamples allocates
        // room for every one of them.
        if (!PlausiblePictureSize(DecodedBytes(l, l.bits / 8.0), bytes.size()))
            throw FileError(path, Tr("TIFF の大きさがおかしくなっています"));
        std::vector<std::uint8_t> raw;
        if (!ReadSamples(tif.get(), l, raw)) throw Damaged(path);
        const std::size_t pixels = static_cast<std::size_t>(l.width) * l.height;
        image.samples.resize(pixels * image.channels);
        const std::uint16_t white = l.bits == 16 ? 65535 : 255;
        for (std::size_t p = 0; p < pixels; ++p)
            for (int c = 0; c < image.channels; ++c) {
                // Input steps by the file's samples and output by the channels kept. With 5
                // samples per pixel and 4 channels, pixel 2 is read from index 10 and written from
                // index 8.
                const std::size_t at = p * l.samplesPerPixel + c;
                std::uint16_t v = 0;
                if (l.bits == 16)
                    std::memcpy(&v, raw.data() + 2 * at, 2);  // libtiff gives native order
                else
                    v = raw[at];
                // Where 0 means white the grey value is turned round, so 8-bit 200 becomes 55. The
                // second sample is left alone.
                if (l.photometric == PHOTOMETRIC_MINISWHITE && c == 0) v = white - v;
                image.samples[p * image.channels + c] = v;
            }
        return image;
    }
    // Palette, bilevel, YCbCr, CMYK and the like: libtiff's conversion to 8-bit RGBA.
    char reason[1024] = {};
    // libtiff writes its reason into a buffer that it expects to hold 1024 characters.
    if (!TIFFRGBAImageOK(tif.get(), reason))
        throw FileError(path, std::string(Tr("対応していない TIFF です（")) + reason + Tr("）"));
    image.channels = 4;
    image.bitDepth = 8;
    if (headerOnly) return image;
    if (!PlausiblePictureSize(static_cast<double>(l.width) * l.height * 4, bytes.size()))
        throw FileError(path, Tr("TIFF の大きさがおかしくなっています"));
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(l.width) * l.height);
    // The plain RGBA read puts the bottom row first; asking for top-left gives rows from the top,
    // as on the direct path.
    if (!TIFFReadRGBAImageOriented(tif.get(), l.width, l.height, rgba.data(), ORIENTATION_TOPLEFT,
                                   0))
        throw Damaged(path);
    image.samples.resize(rgba.size() * 4);
    // Each pixel is one packed 32-bit word; libtiff's macros take it apart.
    for (std::size_t p = 0; p < rgba.size(); ++p) {
        image.samples[4 * p + 0] = static_cast<std::uint16_t>(TIFFGetR(rgba[p]));
        image.samples[4 * p + 1] = static_cast<std::uint16_t>(TIFFGetG(rgba[p]));
        image.samples[4 * p + 2] = static_cast<std::uint16_t>(TIFFGetB(rgba[p]));
        image.samples[4 * p + 3] = static_cast<std::uint16_t>(TIFFGetA(rgba[p]));
    }
    return image;
}

// Accepts only 32-bit floats, with any number of samples per pixel and all of them kept. Values
// come through as stored, whatever the photometric tag says.
FloatImage DecodeFloatTiff(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    MemoryStream stream;
    stream.data = &bytes;
    TiffHandle tif = OpenStream(stream, "rm");
    if (!tif) throw Damaged(path);
    const Layout l = ReadLayout(tif.get());
    if (l.sampleFormat != SAMPLEFORMAT_IEEEFP || l.bits != 32)
        throw FileError(path, Tr("32 ビット浮動小数点の TIFF ではありません"));
    if (l.width == 0 || l.height == 0 || l.width > 1000000 || l.height > 1000000)
        throw FileError(path, Tr("TIFF の大きさがおかしくなっています"));
    if (!PlausiblePictureSize(DecodedBytes(l, 4.0), bytes.size()))
        throw FileError(path, Tr("TIFF の大きさがおかしくなっています"));
    std::vector<std::uint8_t> raw;
    if (!ReadSamples(tif.get(), l, raw)) throw Damaged(path);
    FloatImage image;
    image.width = static_cast<int>(l.width);
    image.height = static_cast<int>(l.height);
    image.channels = l.samplesPerPixel;
    image.samples.resize(raw.size() / sizeof(float));
    // ReadSamples delivers bytes in the machine's own order, so a plain copy turns them into
    // floats without reading the byte buffer through a float pointer.
    std::memcpy(image.samples.data(), raw.data(), image.samples.size() * sizeof(float));
    return image;
}

// Expects width × height × channels interleaved samples, rows from the top. Failures from libtiff
// are thrown as bad_alloc, as the target is memory and no path is known here.
std::vector<std::uint8_t> EncodeFloatTiff(const FloatImage& image, const std::string& description) {
    std::vector<std::uint8_t> output;
    MemoryStream stream;
    stream.writable = &output;
    TiffHandle tif = OpenStream(stream, "w");
    if (!tif) throw std::bad_alloc();
    TIFF* t = tif.get();
    // The tag values pass through variable arguments, so the casts fix the type libtiff reads for
    // each tag.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(image.channels));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(32));
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, static_cast<std::uint16_t>(SAMPLEFORMAT_IEEEFP));
    TIFFSetField(
        t, TIFFTAG_PHOTOMETRIC,
        static_cast<std::uint16_t>(image.channels == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, static_cast<std::uint16_t>(PLANARCONFIG_CONTIG));
    TIFFSetField(t, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(COMPRESSION_NONE));
    TIFFSetField(t, TIFFTAG_ORIENTATION, static_cast<std::uint16_t>(ORIENTATION_TOPLEFT));
    // libtiff works out the rows per strip from the length of a row, so width, samples and bits
    // must be set before this.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_SOFTWARE, "Tevra");
    if (!description.empty()) TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, description.c_str());
    const std::size_t rowSamples = static_cast<std::size_t>(image.width) * image.channels;
    std::vector<float> row(rowSamples);  // TIFFWriteScanline may change the buffer it is given
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.samples.data() + static_cast<std::size_t>(y) * rowSamples, rowSamples,
                    row.data());
        if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) < 0)
            throw std::bad_alloc();  // only the memory stream can fail
    }
    // Writes out the pending strip and the directory. The result is checked here because TIFFClose
    // returns none.
    if (!TIFFFlush(t)) throw std::bad_alloc();
    // Closing may still write through the stream into output, so it has to happen before output is
    // returned.
    tif.reset();
    return output;
}

}  // namespace tevra::imageio

namespace tevra::imageio {

// Gives false, without throwing, for bytes that libtiff cannot open. Only the sample format is
// tested, not the width: a 64-bit float TIFF passes here and is then refused by DecodeFloatTiff.
bool IsFloatTiff(const std::vector<std::uint8_t>& bytes) {
    if (!IsTiff(bytes)) return false;
    MemoryStream stream;
    stream.data = &bytes;
    TiffHandle tif = OpenStream(stream, "rm");
    return tif && ReadLayout(tif.get()).sampleFormat == SAMPLEFORMAT_IEEEFP;
}

}  // namespace tevra::imageio
