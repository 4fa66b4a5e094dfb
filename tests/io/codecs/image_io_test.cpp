/*
 * Checks the image readers and writers by sending pictures through a temporary folder and
 * comparing what comes back. Pictures from the program's own writers are read again and also
 * opened with stb or libtiff, so a mistake shared by writer and reader still shows. In the other
 * direction, libtiff, libjpeg and stb write TIFF, JPEG, PNM-like and TGA inputs in layouts the
 * program has to accept. Damaged, cut or foreign files must end in a FileError that carries the
 * path and a fitting cause, and failed writes must leave no file behind.
 */
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "io/codecs/image_read.h"
#include "io/codecs/image_write.h"
#include "io/formats/file_error.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tevra::imageio {
namespace {

using testing::ReadFile;
using testing::TempDir;

// The bounds are inclusive, so max is 255 for 8-bit pictures and 65535 for 16-bit ones. The seed
// is fixed by the caller, so a failing picture comes out the same on the next run.
std::vector<std::uint16_t> RandomSamples(std::size_t count, int max, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(0, max);
    std::vector<std::uint16_t> out(count);
    for (auto& v : out) v = static_cast<std::uint16_t>(value(rng));
    return out;
}

// One picture layout to round-trip; bitDepth is 8 or 16 and also decides the sample range and
// which stb loader is used.
struct Shape {
    int width;
    int height;
    int channels;
    int bitDepth;
};

class PngRoundTrip : public ::testing::TestWithParam<Shape> {};

// Every channel layout and both depths come back sample for sample, also in stb's decoder.
TEST_P(PngRoundTrip, SamplesSurviveInOurAndStbReader) {
    const Shape s = GetParam();
    TempDir dir;
    const std::size_t count = static_cast<std::size_t>(s.width) * s.height * s.channels;
    // Image holds samples as 16-bit values at either depth, so the maximum has to follow bitDepth:
    // an 8-bit picture with a sample above 255 could not come back equal.
    Image image{s.width, s.height, s.channels, s.bitDepth,
                RandomSamples(count, s.bitDepth == 16 ? 65535 : 255, 7u + s.channels)};
    const std::string path = dir.File("p.png");
    WritePng(path, image, {{"Comment", "round trip"}});

    const Image back = ReadImage(path);
    EXPECT_EQ(back.width, s.width);
    EXPECT_EQ(back.height, s.height);
    EXPECT_EQ(back.channels, s.channels);
    EXPECT_EQ(back.bitDepth, s.bitDepth);
    EXPECT_EQ(back.samples, image.samples);

    int w = 0, h = 0, n = 0;
    if (s.bitDepth == 16) {
        // The last argument 0 asks stb for the channels the file has; a fixed number would make it
        // convert, and the samples could no longer be compared one to one.
        stbi_us* data = stbi_load_16(path.c_str(), &w, &h, &n, 0);
        ASSERT_NE(data, nullptr) << stbi_failure_reason();
        EXPECT_EQ(std::vector<std::uint16_t>(data, data + count), image.samples);
        stbi_image_free(data);
    } else {
        stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 0);
        ASSERT_NE(data, nullptr) << stbi_failure_reason();
        // The range constructor widens each byte to 16 bits without scaling, which matches how
        // 8-bit samples are held in Image.
        EXPECT_EQ(std::vector<std::uint16_t>(data, data + count), image.samples);
        stbi_image_free(data);
    }
    EXPECT_EQ(w, s.width);
    EXPECT_EQ(h, s.height);
    EXPECT_EQ(n, s.channels);
}

// Width and height differ in all but the single-pixel case, so a swap of the two shows up. The 1 ×
// 1 picture is the smallest the writer accepts.
INSTANTIATE_TEST_SUITE_P(Layouts, PngRoundTrip,
                         ::testing::Values(Shape{7, 5, 1, 8}, Shape{7, 5, 2, 8}, Shape{7, 5, 3, 8},
                                           Shape{7, 5, 4, 8}, Shape{9, 3, 1, 16},
                                           Shape{9, 3, 2, 16}, Shape{9, 3, 3, 16},
                                           Shape{9, 3, 4, 16}, Shape{1, 1, 3, 16}));

TEST(PngWriters, TypedWritersMatchTheImageWriter) {
    TempDir dir;
    // Values that give a wrong byte order away: 1 and 256 turn into each other when swapped, and
    // 4660 (0x1234) would come back as 13330 (0x3412). The six samples fill 2 × 1 pixels of three
    // channels.
    const std::vector<std::uint16_t> wide = {0, 1, 256, 65535, 32768, 4660};
    WritePng16(dir.File("a.png"), 2, 1, 3, wide);
    EXPECT_EQ(ReadImage(dir.File("a.png")).samples, wide);
    const std::vector<std::uint8_t> narrow = {0, 1, 127, 128, 254, 255};
    WritePng8(dir.File("b.png"), 3, 2, 1, narrow);
    const Image b = ReadImage(dir.File("b.png"));
    EXPECT_EQ(b.bitDepth, 8);
    EXPECT_EQ(b.samples, std::vector<std::uint16_t>(narrow.begin(), narrow.end()));
}

TEST(PngWriters, TextEntriesComeBackInOrderIncludingUtf8) {
    TempDir dir;
    // The first two entries are plain ASCII and the third is Japanese, which a tEXt chunk, being
    // Latin-1, cannot hold; that one has to go into an iTXt chunk.
    const std::vector<TextEntry> text = {
        {"Software", "Tevra"}, {"Tevra.Encoding", "(n + 1) / 2, y down"}, {"Title", "法線マップ"}};
    WritePng16(dir.File("t.png"), 1, 1, 3, {1, 2, 3}, text);
    const std::vector<TextEntry> back = ReadPngText(dir.File("t.png"));
    ASSERT_EQ(back.size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(back[i].key, text[i].key);
        EXPECT_EQ(back[i].value, text[i].value);
    }
    // The plain entries are tEXt chunks, which every reader understands.
    const std::string bytes = ReadFile(dir.File("t.png"));
    // In a PNG the key follows the four-letter chunk type directly, so type and key can be
    // searched for as one string.
    EXPECT_NE(bytes.find("tEXtTevra.Encoding"), std::string::npos);
    EXPECT_NE(bytes.find("iTXtTitle"), std::string::npos);
}

TEST(PngWriters, BadArgumentsAreRefusedBeforeAnyFileIsMade) {
    TempDir dir;
    // Each call breaks one rule: 3 samples where 2 × 2 × 3 needs 12, a width of zero, five
    // channels (with a matching sample count, so that only the channel number is wrong), and a
    // text entry with an empty key.
    EXPECT_THROW(WritePng16(dir.File("x.png"), 2, 2, 3, {1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(WritePng16(dir.File("x.png"), 0, 2, 3, {}), std::invalid_argument);
    EXPECT_THROW(WritePng8(dir.File("x.png"), 1, 1, 5, {1, 2, 3, 4, 5}), std::invalid_argument);
    EXPECT_THROW(WritePng16(dir.File("x.png"), 1, 1, 1, {1}, {{"", "empty key"}}),
                 std::invalid_argument);
    // An empty folder rules out a temporary file as well as x.png itself.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(FloatTiff, ExactFloatsComeBackForOneAndThreeChannels) {
    TempDir dir;
    for (int channels : {1, 3}) {
        const int w = 5, h = 4;
        std::vector<float> samples;
        for (int i = 0; i < w * h * channels; ++i)
            samples.push_back(static_cast<float>(std::sin(i * 0.7)) * 1e3f);
        // Values that a conversion or a loose comparison would lose: the sign of zero, the
        // smallest denormal and the largest finite float. Even one channel gives 5 × 4 = 20
        // samples, so these indices exist.
        samples[1] = -0.0f;
        samples[2] = std::numeric_limits<float>::denorm_min();
        samples[3] = std::numeric_limits<float>::max();
        const std::string path = dir.File("f" + std::to_string(channels) + ".tif");
        WriteFloatTiff(path, w, h, channels, samples, "test description");
        const FloatImage back = ReadFloatTiff(path);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.channels, channels);
        // Stops here on a wrong size, since the loop below indexes both vectors by the expected
        // count. That loop compares bytes because -0.0f == 0.0f is true and would hide a lost
        // sign.
        ASSERT_EQ(back.samples.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(std::memcmp(&back.samples[i], &samples[i], sizeof(float)), 0) << i;

        // An independent look with libtiff itself: the tags 3D tools rely on.
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        std::uint16_t format = 0, bits = 0, photometric = 0;
        char* description = nullptr;
        TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &format);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        // libtiff hands out a pointer into its own memory, so the text has to be compared before
        // TIFFClose.
        ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &description));
        EXPECT_EQ(format, SAMPLEFORMAT_IEEEFP);
        EXPECT_EQ(bits, 32);
        EXPECT_EQ(photometric, channels == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        EXPECT_STREQ(description, "test description");
        TIFFClose(tif);
    }
}

// Writes a TIFF with libtiff directly, in the layouts cameras and scanners produce.
void WriteTestTiff(const std::string& path, const Image& image, bool tiled, bool separate,
                   std::uint16_t photometric) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    // ASSERT works here because the function returns void; on failure it leaves only this helper,
    // and the calling test goes on.
    ASSERT_NE(tif, nullptr);
    // TIFFSetField takes variable arguments, so nothing converts them to the type a tag expects;
    // the casts here and below have to do it.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(image.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(image.bitDepth));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    // Grey accounts for one channel and RGB for three, so with 2 or 4 channels the last one has to
    // be declared as an extra sample, here alpha that is not premultiplied.
    if (image.channels == 4 || image.channels == 2) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(1), extra);
    }
    TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<std::uint16_t>(COMPRESSION_ADOBE_DEFLATE));
    TIFFSetField(
        tif, TIFFTAG_PLANARCONFIG,
        static_cast<std::uint16_t>(separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    // With separate planes each channel is written on its own, one sample per pixel; otherwise a
    // single plane holds the channels interleaved. For 16-bit RGB that is 3 planes of 2 bytes per
    // pixel, or 1 plane of 6.
    const int planes = separate ? image.channels : 1;
    const int spp = separate ? 1 : image.channels;
    const int bytes = image.bitDepth / 8;
    // Copies one sample to out in the file's depth. The channel is the plane number when planes
    // are separate and s otherwise. Two-byte samples keep the machine's byte order, which libtiff
    // also uses for a file opened with "w".
    const auto sampleAt = [&](int x, int y, int plane, int s, std::uint8_t* out) {
        const std::uint16_t v = image.At(x, y, separate ? plane : s);
        if (bytes == 2)
            std::memcpy(out, &v, 2);
        else
            *out = static_cast<std::uint8_t>(v);
    };
    if (tiled) {
        // TIFF requires tile sides to be multiples of 16, so this is the smallest tile allowed.
        const int tw = 16, th = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, static_cast<std::uint32_t>(tw));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, static_cast<std::uint32_t>(th));
        std::vector<std::uint8_t> tile(static_cast<std::size_t>(tw) * th * spp * bytes);
        for (int p = 0; p < planes; ++p)
            for (int ty = 0; ty < image.height; ty += th)
                for (int tx = 0; tx < image.width; tx += tw) {
                    // A tile is written whole even where it reaches past the picture, so without
                    // clearing, its padding would hold pixels of the tile before.
                    std::fill(tile.begin(), tile.end(), 0);
                    // Both loops stop at the picture's edge: at 37 × 21 the tiles form a 3 × 2
                    // grid, and the last column and row of tiles hold only 5 pixels across or
                    // down. Offsets still count full tile rows: r = 1, c = 2, s = 1 in interleaved
                    // 16-bit RGB lands at ((16 + 2) × 3 + 1) × 2 = 110.
                    for (int r = 0; r < th && ty + r < image.height; ++r)
                        for (int c = 0; c < tw && tx + c < image.width; ++c)
                            for (int s = 0; s < spp; ++s)
                                sampleAt(tx + c, ty + r, p, s,
                                         &tile[((r * tw + c) * spp + s) * bytes]);
                    // The tile is named by the position of a pixel in it; the plane number p
                    // matters only when planes are separate.
                    TIFFWriteTile(tif, tile.data(), tx, ty, 0, static_cast<std::uint16_t>(p));
                }
    } else {
        // Three rows per strip split the 21-row pictures into 7 strips, so the reader has to cross
        // strip borders.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(3));
        std::vector<std::uint8_t> line(static_cast<std::size_t>(image.width) * spp * bytes);
        // Planes form the outer loop so that the rows of every strip arrive in order; deflate data
        // cannot be written by jumping back within a strip.
        for (int p = 0; p < planes; ++p)
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x)
                    for (int s = 0; s < spp; ++s)
                        sampleAt(x, y, p, s, &line[(x * spp + s) * bytes]);
                TIFFWriteScanline(tif, line.data(), static_cast<std::uint32_t>(y),
                                  static_cast<std::uint16_t>(p));
            }
    }
    // Closing flushes the last data and writes the directory; before this the file cannot be read.
    TIFFClose(tif);
}

// One TIFF layout; name only labels failures, and channels also decides between an RGB and a grey
// photometric tag.
struct TiffCase {
    const char* name;
    int channels;
    int bitDepth;
    bool tiled;
    bool separate;
};

TEST(TiffReader, StripsTilesAndPlanesGiveTheSamePicture) {
    const TiffCase cases[] = {
        {"rgb16 strips", 3, 16, false, false},  {"rgb16 tiles", 3, 16, true, false},
        {"rgb8 planes", 3, 8, false, true},     {"rgb16 tiled planes", 3, 16, true, true},
        {"grey16 strips", 1, 16, false, false}, {"grey8 tiles", 1, 8, true, false},
        {"rgba8 strips", 4, 8, false, false},
    };
    TempDir dir;
    for (const TiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 37, h = 21;  // not a multiple of the tile size
        Image image{w, h, c.channels, c.bitDepth,
                    RandomSamples(static_cast<std::size_t>(w) * h * c.channels,
                                  c.bitDepth == 16 ? 65535 : 255, 3)};
        const std::string path = dir.File("t.tif");
        WriteTestTiff(path, image, c.tiled, c.separate,
                      c.channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        const Image back = ReadImage(path);
        EXPECT_EQ(back.channels, c.channels);
        EXPECT_EQ(back.bitDepth, c.bitDepth);
        EXPECT_EQ(back.samples, image.samples);
        // The size-only reader has to agree with the full one for every layout, tiled or not.
        int rw = 0, rh = 0;
        ReadImageSize(path, rw, rh);
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
    }
}

TEST(TiffReader, MinIsWhiteGreyIsInverted) {
    TempDir dir;
    // With MINISWHITE 0 stands for white, so the reader must return 255 - v: 0 becomes 255, 100
    // becomes 155 and 255 becomes 0.
    Image image{3, 1, 1, 8, {0, 100, 255}};
    WriteTestTiff(dir.File("w.tif"), image, false, false, PHOTOMETRIC_MINISWHITE);
    EXPECT_EQ(ReadImage(dir.File("w.tif")).samples, (std::vector<std::uint16_t>{255, 155, 0}));
}

TEST(JpegReader, DecodesColourLikeStb) {
    TempDir dir;
    const int w = 24, h = 16;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    const std::string path = dir.File("c.jpg");
    ASSERT_NE(stbi_write_jpg(path.c_str(), w, h, 3, pixels.data(), 95), 0);
    const Image ours = ReadImage(path);
    int sw = 0, sh = 0, sn = 0;
    // Asks for three channels, so the buffer has the w × h × 3 layout of ours. The ASSERTs below
    // guard the comparison loop, which indexes this buffer by the size of ours.
    stbi_uc* theirs = stbi_load(path.c_str(), &sw, &sh, &sn, 3);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(ours.width, w);
    ASSERT_EQ(ours.height, h);
    ASSERT_EQ(ours.channels, 3);
    EXPECT_EQ(ours.bitDepth, 8);
    // Decoders may differ in their upsampling and rounding by a few levels.
    int worst = 0;
    for (std::size_t i = 0; i < ours.samples.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<int>(ours.samples[i]) - theirs[i]));
    EXPECT_LE(worst, 4);
    stbi_image_free(theirs);
}

TEST(JpegReader, GreyStaysOneChannel) {
    TempDir dir;
    const int w = 16, h = 8;
    // A flat picture lets the comparison be exact despite lossy coding: each 8 × 8 block has only
    // a DC term, (77 - 128) × 8 = -408, which the default quantiser step of 8 divides without
    // remainder.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h, 77);
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself and leaves it to the caller to free; buffer and size are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so it has to be set first; grey input gives a file
    // with a single component.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + info.next_scanline * w;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const std::string path = dir.Write("g.jpg", std::string(reinterpret_cast<char*>(buffer), size));
    // The bytes were copied into the string and written to the file above, so the buffer can go.
    std::free(buffer);
    const Image image = ReadImage(path);
    EXPECT_EQ(image.channels, 1);
    EXPECT_EQ(image.samples, std::vector<std::uint16_t>(pixels.begin(), pixels.end()));
}

TEST(Readers, UnreadableFilesAreReportedByName) {
    TempDir dir;
    Image image{4, 4, 3, 16, RandomSamples(48, 65535, 1)};
    WritePng(dir.File("good.png"), image);
    const std::string png = ReadFile(dir.File("good.png"));
    std::filesystem::create_directory(dir.File("folder.png"));
    // A whole JPEG, then the same cut to a tenth (libjpeg would fill the rest with grey) and
    // with a stray marker in its data (libjpeg would skip to it).
    std::vector<std::uint8_t> noise(256 * 256 * 3);
    // Strongly varying bytes keep the JPEG well filled with coded data, leaving enough past its
    // headers to cut and to damage.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    ASSERT_NE(stbi_write_jpg(dir.File("whole.jpg").c_str(), 256, 256, 3, noise.data(), 90), 0);
    const std::string jpeg = ReadFile(dir.File("whole.jpg"));
    // The undamaged file has to read, or the failures of its cut and damaged copies would prove
    // nothing.
    ASSERT_EQ(ReadImage(dir.File("whole.jpg")).width, 256);
    std::string damaged = jpeg;
    // Two bytes are replaced by a restart marker, so the file keeps its length and only its
    // content is wrong.
    damaged.replace(damaged.size() / 2, 2, "\xFF\xD3");
    // Whole pictures of formats the stb library reads and the program does not.
    const std::vector<float> light(4 * 4 * 3, 0.5f);
    ASSERT_NE(stbi_write_bmp(dir.File("picture.bmp").c_str(), 4, 4, 3, noise.data()), 0);
    ASSERT_NE(stbi_write_hdr(dir.File("picture.hdr").c_str(), 4, 4, 3, light.data()), 0);
    // Each file is paired with a piece of the cause expected for it. cut.tif needs an explicit
    // length because it contains zero bytes; its header points to a directory at offset 8, exactly
    // where the file ends. maxval.pgm is refused although its number is only 255, since its
    // leading zeros make it eleven digits long.
    const std::pair<std::string, std::string> cases[] = {
        {dir.Write("tenth.jpg", jpeg.substr(0, jpeg.size() / 10)), "JPEG として読めません"},
        {dir.Write("damaged.jpg", damaged), "JPEG として読めません"},
        {dir.File("missing.png"), "見つかりません"},
        {dir.File("folder.png"), "フォルダー"},
        {dir.Write("empty.png", ""), "空のファイル"},
        {dir.Write("text.png", "just some text"), "対応していない画像形式"},
        {dir.File("picture.bmp"), "対応していない画像形式"},
        {dir.File("picture.hdr"), "対応していない画像形式"},
        {dir.Write("cut.png", png.substr(0, png.size() / 2)), "PNG として読めません"},
        {dir.Write("cut.jpg", "\xFF\xD8\xFF\xE0 broken"), "JPEG として読めません"},
        {dir.Write("cut.tif", std::string("II*\0\x08\0\0\0", 8)), "TIFF として読めません"},
        // PNM header numbers of ten digits or more would overflow the decoder's int.
        {dir.Write("long.ppm", "P6" + std::string(67, '6') + "\x83"), "見出しの数が大きすぎます"},
        {dir.Write("comment.ppm", "P6\n# 1\n4 1234567890\n255\n"), "見出しの数が大きすぎます"},
        {dir.Write("maxval.pgm", "P5 4 4 00000000255\n"), "見出しの数が大きすぎます"},
    };
    for (const auto& [path, cause] : cases) {
        SCOPED_TRACE(path);
        try {
            ReadImage(path);
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), path);
            EXPECT_NE(error.Cause().find(cause), std::string::npos) << error.Cause();
        }
    }
    // A sound PNG is still an error for the reader that takes float TIFFs only.
    EXPECT_THROW(ReadFloatTiff(dir.File("good.png")), FileError);
}

// PNM and TGA pictures whose data ends early, or that claim no pixels, are refused by name; the
// whole pictures they were cut from read.
TEST(Readers, CutOrEmptyPnmAndTgaPicturesAreRefused) {
    TempDir dir;
    std::vector<std::uint8_t> pixels(8 * 6 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 11);
    const auto tga = [&](const char* name, int rle) {
        // This is a global switch of stb's writer, so it is set before every write and keeps its
        // last value afterwards.
        stbi_write_tga_with_rle = rle;
        EXPECT_NE(stbi_write_tga(dir.File(name).c_str(), 8, 6, 3, pixels.data()), 0);
        return ReadFile(dir.File(name));
    };
    const std::string plain = tga("plain.tga", 0), packed = tga("packed.tga", 1);
    const std::string ppm = "P6\n8 6\n255\n" + std::string(pixels.begin(), pixels.end());
    // 8 × 6 samples of two bytes make 96 bytes, so byte.pgm below, one byte shorter, ends in the
    // middle of its last sample.
    const std::string wide = "P5 8 6 65535\n" + std::string(96, '\x40');
    for (const std::string& whole : {dir.Write("whole.ppm", ppm), dir.Write("wide.pgm", wide),
                                     dir.File("plain.tga"), dir.File("packed.tga")}) {
        SCOPED_TRACE(whole);
        EXPECT_EQ(ReadImage(whole).width, 8);
    }
    // negative.pgm carries the 48 bytes an 8 × 6 picture needs, so its sign alone is at fault, not
    // missing data.
    const std::pair<std::string, std::string> cases[] = {
        {dir.Write("header.ppm", "P6\n8 6\n255\n"), "途中で切れています"},
        {dir.Write("half.ppm", ppm.substr(0, ppm.size() / 2)), "途中で切れています"},
        {dir.Write("byte.pgm", wide.substr(0, wide.size() - 1)), "途中で切れています"},
        {dir.Write("half.tga", plain.substr(0, plain.size() / 2)), "途中で切れています"},
        {dir.Write("packed-half.tga", packed.substr(0, packed.size() / 2)), "途中で切れています"},
        {dir.Write("zero.ppm", "P6\n0 6\n255\n"), "画像が壊れています"},
        {dir.Write("negative.pgm", "P5 -8 6 255\n" + std::string(48, 'x')), "画像が壊れています"},
    };
    for (const auto& [path, cause] : cases) {
        SCOPED_TRACE(path);
        // The size-only reader must refuse the same files for the same cause, even where the
        // header itself is complete, as in half.ppm.
        for (const bool headerOnly : {false, true}) {
            try {
                int w = 0, h = 0;
                if (headerOnly)
                    ReadImageSize(path, w, h);
                else
                    ReadImage(path);
                ADD_FAILURE() << "no error";
            } catch (const FileError& error) {
                EXPECT_EQ(error.Path(), path);
                EXPECT_NE(error.Cause().find(cause), std::string::npos) << error.Cause();
            }
        }
    }
}

TEST(Writers, ReplaceWholeFilesAndLeaveNothingBehindOnFailure) {
    TempDir dir;
    // The old content is far larger than a one-pixel PNG, so the size check below would catch a
    // writer that overwrote the start and left the old tail.
    const std::string path = dir.Write("out.png", std::string(100000, 'x'));
    WritePng8(path, 1, 1, 1, {42});
    EXPECT_EQ(ReadImage(path).samples, std::vector<std::uint16_t>{42});
    EXPECT_LT(std::filesystem::file_size(path), 1000u);

    // A target that cannot be replaced (a folder) or created (no such folder): nothing is left.
    std::filesystem::create_directory(dir.File("sub"));
    std::filesystem::create_directory(dir.File("sub/taken.png"));
    EXPECT_THROW(WritePng8(dir.File("sub/taken.png"), 1, 1, 1, {9}), FileError);
    EXPECT_THROW(WriteFloatTiff(dir.File("none/f.tif"), 1, 1, 1, {1.0f}), FileError);
    // Only taken.png may be in the folder; a second entry would be a temporary file left by the
    // failed write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("sub")), {}), 1);
}

}  // namespace
}  // namespace tevra::imageio
