// Exports decoded by independent readers: stb_image for PNG, libtiff itself for TIFF.
#include "commands/export.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#include <ImfStringAttribute.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>

#include "io/codecs/image_read.h"
#include "io/formats/file_error.h"
#include "support/files.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

namespace tevra::exporting {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Exports a small workspace of known maps into a temporary folder, reads the files back through
// other decoders and compares them with the maps in memory. A test flags results in m_modeReady,
// calls ExportResults and then decodes what was written; without a flag a result has no file. Maps
// are indexed [x][y] but decoded files are row-major, so pixel (x, y) with c channels starts at (y
// * kW + x) * c. The display tests also change the view's mode, colour flag, pair index and
// picture beforehand and require them back in order afterwards, even when the export throws.
constexpr int kW = 8;
// The height differs from the width, so an export that swaps x and y cannot pass the size checks.
constexpr int kH = 6;

// Reads each row straight into its place, without conversion, so the file must hold three
// interleaved 32-bit floats per pixel. Row y starts at float y * w * 3; for w = 8, row 2 starts at
// 48.
std::vector<float> ReadTiffFloats(const std::string& path) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(tif, nullptr);
    // EXPECT_NE records the failure but does not leave the function, so this return keeps libtiff
    // from being given a null handle. The empty result then fails the caller's size assertion.
    if (tif == nullptr) return {};
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    std::vector<float> values(static_cast<std::size_t>(w) * h * 3);
    for (std::uint32_t y = 0; y < h; ++y)
        TIFFReadScanline(tif, values.data() + static_cast<std::size_t>(y) * w * 3, y, 0);
    TIFFClose(tif);
    return values;
}

// Passing 0 as the wanted channel count makes stb_image keep the file's own, so n can be checked
// against the expected number: 4 for normals, which carry alpha, and 3 for albedo. An unreadable
// file gives an empty vector, which callers must test before indexing.
std::vector<std::uint16_t> ReadStb16(const std::string& path, int channels = 3) {
    int w = 0, h = 0, n = 0;
    stbi_us* data = stbi_load_16(path.c_str(), &w, &h, &n, 0);
    EXPECT_NE(data, nullptr) << stbi_failure_reason();
    if (data == nullptr) return {};
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(n, channels);
    // The samples are copied because stb_image owns its buffer, which is freed on the next line.
    std::vector<std::uint16_t> out(data, data + static_cast<std::size_t>(w) * h * n);
    stbi_image_free(data);
    return out;
}

class ExportTest : public ::testing::Test {
  protected:
    ExportTest() : view(window, kW, kH) {
        // The seed is fixed, but std::normal_distribution may give other values with another
        // standard library. The tests therefore compare with the view's maps and not with literal
        // numbers, except at the pixels set by hand.
        std::mt19937 rng(5);
        std::normal_distribution<double> gauss;
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y) {
                // The absolute value keeps z from being negative, so the normals lie in the half
                // facing the viewer.
                Vec3 n{{gauss(rng), gauss(rng), std::abs(gauss(rng))}};
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                for (int k = 0; k < 3; ++k) n[k] /= length;
                view.m_normal[x][y] = n;
                // Mirroring x makes the refined normals differ from the estimated ones, so
                // exporting the wrong map shows up.
                view.m_normalNew[x][y] = Vec3{{-n[0], n[1], n[2]}};
                // The values stay within 0 to 255: x reaches 7 × 30.7 = 214.9 and y reaches 5 ×
                // 41.3 = 206.5. Pixel (0, 0) has zero red and green, and is told from the black
                // background by its blue, which comes from the random normal and not from the one
                // written over it below.
                view.m_albedo[x][y] = Vec3{{x * 30.7, y * 41.3, 255.0 * n[2]}};
                // One channel above the range, one below it and one in the middle, the same at
                // each pixel, so a single pixel is enough to check the limits.
                view.m_albedoNew[x][y] = Vec3{{300.0, -4.0, 127.5}};
            }
        // Edge values: the poles of the code range.
        view.m_normal[0][0] = Vec3{{1.0, -1.0, 0.0}};
        view.m_normal[1][0] = Vec3{{0.0, 0.0, 1.0}};
        view.m_baseName = "obj";
        // Two pairs give two rendered pictures, obj-render-00 and obj-render-01.
        view.m_pairCount = 2;
    }
    // Flags are added and not cleared, so later exports in the same test still see the earlier
    // ones.
    void MarkReady(std::initializer_list<int> ids) {
        for (int id : ids) view.m_modeReady[static_cast<std::size_t>(id)] = 1;
    }

    // The view is constructed with this window, so the window must be declared first: members are
    // built in declaration order and destroyed in reverse.
    testing::RecordingWindow window;
    CTevraView view;
    TempDir dir;
};

TEST_F(ExportTest, NormalPngDecodesToTheNormalsWithinQuantisationInBothConventions) {
    MarkReady({view.MODE_NORMAL});
    for (NormalYAxis axis : {NormalYAxis::Down, NormalYAxis::Up}) {
        ExportOptions options;
        options.normalY = axis;
        // The second pass writes to the same names, so the files read below belong to the current
        // axis.
        ExportResults(view, dir.Path().string(), options);
        const std::vector<std::uint16_t> codes = ReadStb16(dir.File("obj-normal.png"), 4);
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(kW * kH * 4));
        double worst = 0.0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int k = 0; k < 3; ++k) {
                    double n = view.m_normal[x][y][k];
                    // The maps keep y down; the Up convention negates y alone.
                    if (k == 1 && axis == NormalYAxis::Up) n = -n;
                    const double decoded = codes[(y * kW + x) * 4 + k] / 65535.0 * 2.0 - 1.0;
                    worst = std::max(worst, std::abs(decoded - n));
                }
        // Half a code step is 1/65535 in normal units.
        EXPECT_LE(worst, 1.0 / 65535.0 + 1e-12);
        EXPECT_EQ(codes[0], 65535);  // x = 1
        // The stored y is -1, which codes as 0 when y points down; negated for Up it is 1 and
        // codes as 65535.
        EXPECT_EQ(codes[1], axis == NormalYAxis::Up ? 65535 : 0);
        EXPECT_EQ(codes[2], 32768);  // 0 is (65535 / 2 rounded up)

        const std::string word = axis == NormalYAxis::Up ? "up" : "down";
        const std::string png = ReadFile(dir.File("obj-normal.png"));
        // In a PNG the chunk type is followed directly by the keyword, a zero byte and the text.
        // The zero is appended as a char because a string literal converted to std::string would
        // stop at it.
        EXPECT_NE(png.find(std::string("tEXtTevra.NormalYAxis") + '\0' + word), std::string::npos);
        bool described = false;
        for (const imageio::TextEntry& e : imageio::ReadPngText(dir.File("obj-normal.png")))
            described |=
                e.key == "Description" && e.value.find("green = y (" + word) != std::string::npos;
        EXPECT_TRUE(described);
    }
}

// Equality is exact because the same double is cast to float on both sides. The refined normals
// and the estimated albedo are read, and the albedo must not change with the y axis.
TEST_F(ExportTest, FloatTiffHoldsTheDoublesAsFloats) {
    MarkReady({view.MODE_NORMAL, view.MODE_NORMAL_NEW});
    for (NormalYAxis axis : {NormalYAxis::Down, NormalYAxis::Up}) {
        ExportOptions options;
        options.normalY = axis;
        ExportResults(view, dir.Path().string(), options);
        const std::vector<float> normals = ReadTiffFloats(dir.File("obj-new-normal.tif"));
        const std::vector<float> albedo = ReadTiffFloats(dir.File("obj-albedo.tif"));
        ASSERT_EQ(normals.size(), static_cast<std::size_t>(kW * kH * 3));
        ASSERT_EQ(albedo.size(), normals.size());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = (y * kW + x) * 3 + k;
                    double n = view.m_normalNew[x][y][k];
                    if (k == 1 && axis == NormalYAxis::Up) n = -n;
                    EXPECT_EQ(normals[i], static_cast<float>(n));
                    EXPECT_EQ(albedo[i], static_cast<float>(view.m_albedo[x][y][k]));
                }
    }
}

// An OpenEXR file read by the library itself: its float channels (listed by name, in the
// file's alphabetical order) and its string attributes.
struct Exr {
    std::map<std::string, std::vector<float>> channels;
    std::map<std::string, std::string> text;
};

// Collects every channel as float, whatever its name, so that the caller can check how many there
// are. The size is taken as max + 1, which holds because the data window is expected to start at
// (0, 0).
Exr ReadExr(const std::string& path) {
    Imf::InputFile file(path.c_str());
    const Imath::Box2i window = file.header().dataWindow();
    EXPECT_EQ(window.min.x, 0);
    EXPECT_EQ(window.min.y, 0);
    const int w = window.max.x + 1, h = window.max.y + 1;
    Exr exr;
    Imf::FrameBuffer frame;
    for (auto c = file.header().channels().begin(); c != file.header().channels().end(); ++c) {
        // The frame buffer keeps pointers into these vectors. Inserting further channels into a
        // std::map does not move the earlier ones, so the pointers stay valid until readPixels.
        std::vector<float>& samples = exr.channels[c.name()];
        // No expected sample is -7 (normals lie in -1 to 1, the scaled albedo in 0 to 1), so a
        // pixel that the library did not fill cannot pass for data.
        samples.assign(static_cast<std::size_t>(w) * h, -7.0f);
        frame.insert(c.name(), Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(samples.data()),
                                          sizeof(float), sizeof(float) * w));
    }
    file.setFrameBuffer(frame);
    file.readPixels(0, h - 1);
    // Attributes of other types, such as the data window, fail the cast and are skipped.
    for (auto a = file.header().begin(); a != file.header().end(); ++a)
        if (const auto* text = dynamic_cast<const Imf::StringAttribute*>(&a.attribute()))
            exr.text[a.name()] = text->value();
    return exr;
}

TEST_F(ExportTest, OpenExrDecodesToTheNormalsAndAlbedoWithThePngsEntries) {
    MarkReady({view.MODE_NORMAL, view.MODE_NORMAL_NEW});
    view.m_albedo[2][0] = Vec3{};  // outside the object
    for (NormalYAxis axis : {NormalYAxis::Down, NormalYAxis::Up}) {
        ExportOptions options;
        options.normalY = axis;
        ExportResults(view, dir.Path().string(), options);
        const Exr normals = ReadExr(dir.File("obj-new-normal.exr"));
        const Exr albedo = ReadExr(dir.File("obj-albedo.exr"));
        ASSERT_EQ(normals.channels.size(), 4u);
        ASSERT_EQ(albedo.channels.size(), 3u);
        const char* names[] = {"R", "G", "B"};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * kW + x;
                for (int k = 0; k < 3; ++k) {
                    double n = view.m_normalNew[x][y][k];
                    if (k == 1 && axis == NormalYAxis::Up) n = -n;
                    EXPECT_EQ(normals.channels.at(names[k])[p], static_cast<float>(n));
                    EXPECT_EQ(albedo.channels.at(names[k])[p],
                              static_cast<float>(view.m_albedo[x][y][k] / 255.0));
                }
                // The alpha of the refined normals follows the estimated albedo: m_albedoNew is
                // not black anywhere, yet (2, 0), blackened in m_albedo alone, must be 0.
                EXPECT_EQ(normals.channels.at("A")[p], x == 2 && y == 0 ? 0.0f : 1.0f);
            }
        // The PNG's entries, as they hold for the floats.
        std::map<std::string, std::string> png;
        for (const imageio::TextEntry& e : imageio::ReadPngText(dir.File("obj-new-normal.png")))
            png[e.key] = e.value;
        // These entries must read the same in both formats. The encoding is checked apart from
        // them, since the floats hold the values themselves and not 16-bit codes.
        for (const char* key : {"Software", "Title", "Tevra.Content", "Tevra.NormalYAxis"})
            EXPECT_EQ(normals.text.at(key), png.at(key)) << key;
        EXPECT_EQ(normals.text.at("Tevra.NormalYAxis"), axis == NormalYAxis::Up ? "up" : "down");
        EXPECT_EQ(normals.text.at("Tevra.Encoding"), "value = n");
        EXPECT_EQ(albedo.text.at("Tevra.Content"), "albedo");
        EXPECT_EQ(albedo.text.at("Tevra.Encoding"), "value = albedo / 255");
    }
}

TEST_F(ExportTest, AlbedoPngIsScaledFrom255AndLimited) {
    MarkReady({view.MODE_NORMAL_NEW});
    ExportResults(view, dir.Path().string(), {});
    const std::vector<std::uint16_t> codes = ReadStb16(dir.File("obj-new-albedo.png"));
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[0], 65535);  // 300 is limited
    EXPECT_EQ(codes[1], 0);      // -4 is limited
    EXPECT_EQ(codes[2], 32768);  // 127.5 / 255 × 65535 = 32767.5 rounds up
    EXPECT_FALSE(std::filesystem::exists(dir.File("obj-albedo.png")));  // estimate not ready
}

TEST_F(ExportTest, AlphaMarksTheObjectAndTheAlbedoSaysItIsLinear) {
    MarkReady({view.MODE_NORMAL});
    view.m_albedo[2][0] = Vec3{};  // the estimate's background: black in every channel
    ExportResults(view, dir.Path().string(), {});
    // Without a mask, alpha comes from the albedo: black in all three channels means outside.
    std::vector<std::uint16_t> codes = ReadStb16(dir.File("obj-normal.png"), 4);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[2 * 4 + 3], 0);             // (2, 0): set black above
    EXPECT_EQ(codes[(kW + 1) * 4 + 3], 65535);  // (1, 1): an object pixel
    // A mask wins over the albedo.
    ExportOptions masked;
    // The mask is row-major with one byte per pixel, and just (0, 0) is inside. Pixel (1, 1) has
    // albedo but must now become transparent.
    masked.mask.assign(static_cast<std::size_t>(kW) * kH, 0);
    masked.mask[0] = 1;
    ExportResults(view, dir.Path().string(), masked);
    codes = ReadStb16(dir.File("obj-normal.png"), 4);
    EXPECT_EQ(codes[3], 65535);
    EXPECT_EQ(codes[(kW + 1) * 4 + 3], 0);

    // The searched text is given its length, 4 letters and 4 bytes, because it contains a zero
    // byte. The bytes 00 01 86 A0 are 100000, most significant first.
    const std::string albedo = ReadFile(dir.File("obj-albedo.png"));
    // gAMA holds 100000 × the file gamma: 1.0, the values are linear.
    EXPECT_NE(albedo.find(std::string("gAMA\x00\x01\x86\xa0", 8)), std::string::npos);
    bool stated = false;
    for (const imageio::TextEntry& e : imageio::ReadPngText(dir.File("obj-albedo.png")))
        stated |= e.key == "Tevra.ColourEncoding" && e.value.find("linear") == 0;
    EXPECT_TRUE(stated);
}

// The grey zenith picture with pair 1 current, shown as a picture no rebuild would produce.
void ShowGreyZenith(CTevraView& view) {
    view.m_displayMode = view.MODE_ZENITH;
    view.m_colorDisplay = false;
    view.m_imageIndex = 1;
    // If the export left the picture alone, these bytes would still be there and would differ from
    // the rebuilt picture in ExpectGreyZenithRebuilt.
    std::fill(view.m_displayBits.begin(), view.m_displayBits.end(), 7);
}

// The state of ShowGreyZenith is back, with its picture rebuilt and one repaint asked for.
void ExpectGreyZenithRebuilt(CTevraView& view, const testing::RecordingWindow& window) {
    EXPECT_EQ(view.m_displayMode, view.MODE_ZENITH);
    EXPECT_FALSE(view.m_colorDisplay);
    EXPECT_EQ(view.m_imageIndex, 1);
    // The picture is copied before UpdateDisplayBits overwrites it; equality means that it already
    // matched the restored state.
    const std::vector<std::uint8_t> shown = view.m_displayBits;
    view.UpdateDisplayBits();
    EXPECT_EQ(shown, view.m_displayBits);
    // The window counts from the start of the test, so nothing before the export may have asked
    // for a repaint.
    EXPECT_EQ(window.invalidations.size(), 1u);
}

void MarkEveryResultReady(CTevraView& view) {
    for (int id :
         {view.MODE_ALBEDO, view.MODE_ZENITH, view.MODE_AZIMUTH, view.MODE_NEEDLE, view.MODE_NORMAL,
          view.MODE_ALBEDO_NEW, view.MODE_ZENITH_NEW, view.MODE_AZIMUTH_NEW, view.MODE_NEEDLE_NEW,
          view.MODE_NORMAL_NEW, view.MODE_RENDER})
        view.m_modeReady[static_cast<std::size_t>(id)] = 1;
}

TEST_F(ExportTest, WritesWhatIsReadyInOrderAndRestoresTheDisplayState) {
    ShowGreyZenith(view);
    EXPECT_TRUE(ExportResults(view, dir.Path().string(), {}).empty());
    EXPECT_TRUE(window.invalidations.empty());  // no picture built, none to rebuild

    MarkEveryResultReady(view);
    const std::vector<std::string> written = ExportResults(view, dir.Path().string(), {});
    std::vector<std::string> names;
    for (const std::string& path : written) names.push_back(std::filesystem::path(path).filename());
    // Maps come first, estimated before refined, each as PNG, TIFF and EXR. The colour pictures
    // follow, with one rendering per pair at the end.
    const std::vector<std::string> expected = {
        "obj-normal.png",           "obj-normal.tif",          "obj-normal.exr",
        "obj-albedo.png",           "obj-albedo.tif",          "obj-albedo.exr",
        "obj-new-normal.png",       "obj-new-normal.tif",      "obj-new-normal.exr",
        "obj-new-albedo.png",       "obj-new-albedo.tif",      "obj-new-albedo.exr",
        "obj-albedo-color.png",     "obj-zenith-color.png",    "obj-azimuth-color.png",
        "obj-needle-color.png",     "obj-albedonew-color.png", "obj-zenithnew-color.png",
        "obj-azimuthnew-color.png", "obj-needlenew-color.png", "obj-render-00.png",
        "obj-render-01.png"};
    EXPECT_EQ(names, expected);
    for (const std::string& path : written) EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // The window shows the picture of its own state again, not the last one written.
    ExpectGreyZenithRebuilt(view, window);

    // A picture is the display picture of its state as 8-bit RGB.
    view.m_displayMode = view.MODE_RENDER;
    // The restored pair index is still 1, so setting mode and colour is enough to rebuild the
    // picture of obj-render-01.png. The display holds four bytes per pixel with blue first, hence
    // the offset 2 - c: red, c = 0, is byte 2.
    view.m_colorDisplay = true;
    view.UpdateDisplayBits();
    const imageio::Image picture = imageio::ReadImage(dir.File("obj-render-01.png"));
    EXPECT_EQ(picture.bitDepth, 8);
    EXPECT_EQ(picture.channels, 3);
    EXPECT_EQ(picture.width, kW);
    for (int p = 0; p < kW * kH; ++p)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(picture.samples[p * 3 + c], view.m_displayBits[p * 4 + 2 - c]);

    ExportOptions mapsOnly;
    mapsOnly.pictures = false;
    // Two stages × two maps × three formats make 12 files.
    EXPECT_EQ(ExportResults(view, dir.Path().string(), mapsOnly).size(), 12u);
}

TEST_F(ExportTest, AFailedPictureStillRestoresTheDisplayStateAndItsPicture) {
    ShowGreyZenith(view);
    MarkEveryResultReady(view);
    // A folder where the second picture goes: the albedo picture is built and written first.
    std::filesystem::create_directory(dir.File("obj-zenith-color.png"));
    // A folder cannot be opened as a file for writing, so the export throws after it has already
    // switched the display to other pictures.
    EXPECT_THROW(ExportResults(view, dir.Path().string(), {}), FileError);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("obj-albedo-color.png")));
    // The azimuth picture comes after the zenith one, so its absence shows that the export stopped
    // at the failure.
    EXPECT_FALSE(std::filesystem::exists(dir.File("obj-azimuth-color.png")));
    ExpectGreyZenithRebuilt(view, window);
}

// The code is (n + 1) / 2 × 65535, rounded with halves going up: 0 gives 32767.5 and so 32768.
// Values outside the range are limited to its ends. NaN needs a case of its own, since converting
// it to an integer is undefined: a normal component takes the code of 0, an albedo takes 0.
TEST(EncodeNormalComponent, CodesTheRangeAndItsEdges) {
    EXPECT_EQ(EncodeNormalComponent(-1.0), 0);
    EXPECT_EQ(EncodeNormalComponent(1.0), 65535);
    EXPECT_EQ(EncodeNormalComponent(0.0), 32768);
    EXPECT_EQ(EncodeNormalComponent(-2.0), 0);
    EXPECT_EQ(EncodeNormalComponent(1e300), 65535);
    EXPECT_EQ(EncodeNormalComponent(std::nan("")), 32768);
    EXPECT_EQ(EncodeAlbedo(255.0), 65535);
    EXPECT_EQ(EncodeAlbedo(std::nan("")), 0);
}

}  // namespace
}  // namespace tevra::exporting
