/*
 * Checks the bytes that UpdateDisplayBits writes for the modes 0 to 9, in colour and in grey. A
 * test fills the view's maps, images or lights, picks a mode and its ready flag, calls
 * UpdateDisplayBits and reads m_displayBits back. The maps are indexed [x][y], while the bits hold
 * rows from the top with four bytes a pixel, so most tests also guard that change of layout. The
 * last test repeats the pictures on one thread and on four and compares the whole buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "support/recording_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Fields stand in byte order, blue first, so expected values read in reverse of the red, green,
// blue order used in the maps. They are ints so that a failure prints numbers and not characters.
struct Bgr0 {
    int b, g, r, zero;
    friend bool operator==(const Bgr0&, const Bgr0&) = default;
};

std::ostream& operator<<(std::ostream& out, const Bgr0& p) {
    return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", " << p.zero << ")";
}

// Gives each test a fresh view of 20 × 12 pixels. The sides differ, so a swap of x and y moves
// pixels to other places, and the size holds a single needle grid point, (8, 8).
class DisplayBitsTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 12;

    DisplayBitsTest() : view(window, kWidth, kHeight) {}

    // Rows follow each other without padding: pixel (2, 1) starts at byte 4 · (1 · 20 + 2) = 88.
    Bgr0 Pixel(int x, int y) const {
        const std::uint8_t* p = view.m_displayBits.data() + 4 * (y * kWidth + x);
        return {p[0], p[1], p[2], p[3]};
    }
    // The ready flag is set here because a mode without it is drawn black. The flag stays set for
    // later calls in the same test.
    void Show(int mode, bool colour = true) {
        view.m_displayMode = mode;
        view.m_colorDisplay = colour;
        view.m_modeReady[mode] = 1;
        view.UpdateDisplayBits();
    }
    static void Fill(Vec3Map& map, Vec3 value) {
        std::fill(map.Data(), map.Data() + map.Size(), value);
    }
    bool AllBlack() const {
        return std::all_of(view.m_displayBits.begin(), view.m_displayBits.end(),
                           [](std::uint8_t b) { return b == 0; });
    }

    // Members are built in the order of their declaration, and the constructor hands window to
    // view, so window has to stay first.
    testing::RecordingWindow window;
    CTevraView view;
};

TEST_F(DisplayBitsTest, ModeThatIsNotReadyIsAllBlack) {
    // Every map holds something visible, yet nothing is ready.
    for (PixelMap8& image : view.m_images)
        std::fill(image.Data(), image.Data() + image.Size(), PixelTriple{{10, 20, 30}});
    for (Vec3Map* map : {&view.m_albedo, &view.m_albedoNew}) Fill(*map, Vec3{{100, 100, 100}});
    for (Vec3Map* map : {&view.m_normal, &view.m_normalNew}) Fill(*map, Vec3{{0, 0.6, 0.8}});
    // A light along the normals' z makes the rendering visible too: 0.8 · 100 = 80 if the ready
    // flag were ignored.
    view.m_lights[0] = Vec3{{0, 0, 1}};
    for (int mode = 0; mode <= 9; ++mode) {
        for (bool colour : {true, false}) {
            // The buffer is filled with a non-zero byte before each update, so black has to be
            // written and cannot be left over from the previous round.
            std::fill(view.m_displayBits.begin(), view.m_displayBits.end(), 0xAB);
            // Show is not used here, since it would set the flag whose absence is being tested.
            view.m_displayMode = mode;
            view.m_colorDisplay = colour;
            view.UpdateDisplayBits();
            EXPECT_TRUE(AllBlack()) << "mode " << mode << " colour " << colour;
        }
    }
    // Result ids are never display modes, even when their flag is set.
    view.m_modeReady[view.MODE_NORMAL] = 1;
    view.m_displayMode = view.MODE_NORMAL;
    view.UpdateDisplayBits();
    EXPECT_TRUE(AllBlack());
    // The wait depth must have risen at some point and be back at zero, so every wait that was
    // begun has also been ended, even for black pictures.
    EXPECT_EQ(window.waitDepth, 0);
    EXPECT_GE(window.maxWaitDepth, 1);
}

TEST_F(DisplayBitsTest, ShadingShowsChannelZeroAsRedRowsFromTheTop) {
    view.m_images[1][2][1] = PixelTriple{{10, 20, 30}};
    view.m_images[1][7][5] = PixelTriple{{255, 0, 0}};
    // Image 0 gets other bytes at the same pixel, so reading it in place of the current image
    // would show.
    view.m_images[0][2][1] = PixelTriple{{1, 1, 1}};
    view.m_imageIndex = 1;
    Show(view.MODE_SHADING);
    EXPECT_EQ(Pixel(2, 1), (Bgr0{30, 20, 10, 0}));
    EXPECT_EQ(view.m_displayBits[4 * (1 * kWidth + 2) + 2], 10);  // byte 2 is red
    EXPECT_EQ(Pixel(7, 5), (Bgr0{0, 0, 255, 0}));
    // The mirror place of (2, 1) has to stay black, which fails if x and y are swapped.
    EXPECT_EQ(Pixel(1, 2), (Bgr0{0, 0, 0, 0}));

    Show(view.MODE_SHADING, false);
    // The grey of (10, 20, 30) is (10 + 40 + 30) / 4 = 20, and pure red gives 255 / 4 = 63.
    EXPECT_EQ(Pixel(2, 1), (Bgr0{20, 20, 20, 0}));
    EXPECT_EQ(Pixel(7, 5), (Bgr0{63, 63, 63, 0}));

    view.m_imageIndex = 0;
    Show(view.MODE_SHADING);
    EXPECT_EQ(Pixel(2, 1), (Bgr0{1, 1, 1, 0}));
}

// Colour limits each channel by itself, while grey adds the rounded values first. With the parts
// held to the int range, (inf, -inf, 1e300) sums to 2147483647 - 2 · 2147483648 + 2147483647 = -2,
// so its grey is 0 although two colour channels are 255.
TEST_F(DisplayBitsTest, AlbedoIsRoundedDownAndLimited) {
    const struct {
        Vec3 albedo;
        Bgr0 colour;
        int grey;
    } cases[] = {
        {{{0, 0, 0}}, {0, 0, 0, 0}, 0},
        {{{254.9, 0.5, -3}}, {0, 0, 254, 0}, 62},  // (254 + 0 - 3) / 4
        {{{255, 0, 0}}, {0, 0, 255, 0}, 63},
        {{{10.7, 20.2, 30.9}}, {30, 20, 10, 0}, 20},
        // The grey level is formed from the unlimited values, then limited.
        {{{1000, 0, 0}}, {0, 0, 255, 0}, 250},
        {{{-100, 200, 0}}, {0, 200, 0, 0}, 75},
        {{{-0.5, -0.5, -0.5}}, {0, 0, 0, 0}, 0},  // floor gives -1
        {{{kNaN, kNaN, kNaN}}, {0, 0, 0, 0}, 0},
        {{{kInf, -kInf, 1e300}}, {255, 0, 255, 0}, 0},
        {{{1e300, 1e300, 1e300}}, {255, 255, 255, 0}, 255},
    };
    for (int mode : {view.MODE_ALBEDO, view.MODE_ALBEDO_NEW}) {
        Vec3Map& map = mode == view.MODE_ALBEDO ? view.m_albedo : view.m_albedoNew;
        Vec3Map& other = mode == view.MODE_ALBEDO ? view.m_albedoNew : view.m_albedo;
        // No case expects 77, so a picture taken from the wrong albedo map fails in colour and in
        // grey.
        Fill(other, Vec3{{77, 77, 77}});
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " albedo " << c.albedo[0] << " "
                                              << c.albedo[1] << " " << c.albedo[2]);
            Fill(map, c.albedo);
            Show(mode, true);
            EXPECT_EQ(Pixel(3, 4), c.colour);
            Show(mode, false);
            EXPECT_EQ(Pixel(3, 4), (Bgr0{c.grey, c.grey, c.grey, 0}));
        }
    }
}

TEST_F(DisplayBitsTest, AngleModesReadTheirOwnNormalMap) {
    Fill(view.m_normal, Vec3{{0, 1, 0}});      // zenith red, azimuth (127, 255, 0)
    Fill(view.m_normalNew, Vec3{{-1, 0, 0}});  // zenith red, azimuth cyan
    // Only m_normal changes at (5, 0), so the rows for the new modes expect the same bytes at both
    // pixels, and a mode that reads the other map is caught.
    view.m_normal[5][0] = Vec3{{0, 0, 1}};     // zenith black, azimuth red
    // Colours are listed blue first: the azimuth (127, 255, 0) of +y appears as {0, 255, 127, 0}.
    const struct {
        int mode;
        bool colour;
        Bgr0 atOrigin;
        Bgr0 atFive;  // pixel (5, 0)
    } cases[] = {
        {view.MODE_ZENITH, true, {0, 0, 255, 0}, {0, 0, 0, 0}},
        {view.MODE_ZENITH, false, {255, 255, 255, 0}, {0, 0, 0, 0}},
        {view.MODE_AZIMUTH, true, {0, 255, 127, 0}, {0, 0, 255, 0}},
        {view.MODE_AZIMUTH, false, {63, 63, 63, 0}, {127, 127, 127, 0}},
        {view.MODE_ZENITH_NEW, true, {0, 0, 255, 0}, {0, 0, 255, 0}},
        {view.MODE_ZENITH_NEW, false, {255, 255, 255, 0}, {255, 255, 255, 0}},
        {view.MODE_AZIMUTH_NEW, true, {255, 255, 0, 0}, {255, 255, 0, 0}},
        {view.MODE_AZIMUTH_NEW, false, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " colour " << c.colour);
        Show(c.mode, c.colour);
        EXPECT_EQ(Pixel(0, 0), c.atOrigin);
        EXPECT_EQ(Pixel(5, 0), c.atFive);
    }
}

TEST_F(DisplayBitsTest, NeedleStaysWhiteOnBlackInGrey) {
    Fill(view.m_normal, Vec3{{0, 0, 1}});
    view.m_normal[8][8] = Vec3{{1, 0, 0}};  // a needle from (8, 8) to the right edge
    for (bool colour : {true, false}) {
        // No needle image is drawn by the test itself; the mode's picture has to come from
        // UpdateDisplayBits. White keeps its value in grey, as (255 + 510 + 255) / 4 = 255.
        Show(view.MODE_NEEDLE, colour);
        EXPECT_EQ(Pixel(9, 9), (Bgr0{255, 255, 255, 0}));  // the dot
        // The needle would end at x = 8 + 14 = 22 and is cut at the last column, 19.
        EXPECT_EQ(Pixel(19, 8), (Bgr0{255, 255, 255, 0}));
        EXPECT_EQ(Pixel(0, 0), (Bgr0{0, 0, 0, 0}));
        EXPECT_EQ(Pixel(15, 5), (Bgr0{0, 0, 0, 0}));
    }
}

TEST_F(DisplayBitsTest, RenderFollowsTheCurrentLight) {
    Fill(view.m_albedoNew, Vec3{{200, 100, 50}});
    Fill(view.m_normalNew, Vec3{{0, 0, 1}});
    view.m_lights[0] = Vec3{{0, 0, 0.5}};
    view.m_lights[1] = Vec3{{0, 0, 1.5}};
    view.m_pairCount = 2;
    Show(view.MODE_RENDER);
    EXPECT_EQ(Pixel(4, 2), (Bgr0{25, 50, 100, 0}));
    // Nothing but the image index changes before the next update, so a rendering kept from the
    // first light would fail here.
    view.m_imageIndex = 1;
    Show(view.MODE_RENDER);
    EXPECT_EQ(Pixel(4, 2), (Bgr0{75, 150, 255, 0}));
    Show(view.MODE_RENDER, false);
    // Grey is formed from the limited bytes, unlike in the albedo modes: red is 200 · 1.5 = 300,
    // cut to 255. The unlimited 300 would give 168.
    EXPECT_EQ(Pixel(4, 2), (Bgr0{157, 157, 157, 0}));  // (255 + 300 + 75) / 4
}

// Any map content, however broken, gives a picture with byte 3 zero, and no conversion that is
// undefined (the sanitizer build checks the float-to-int casts).
TEST_F(DisplayBitsTest, BrokenValuesGiveDefinedPicturesInEveryMode) {
    const double values[] = {kNaN, kInf, -kInf, 1e300, -1e300, 0.5, -0.5, 1e-310, -0.0};
    const int count = static_cast<int>(std::size(values));
    int i = 0;
    // Elements of a braced list are evaluated from left to right, so the values are dealt out in a
    // fixed order. Nine values in groups of three make three repeating vectors: (NaN, inf, -inf),
    // (1e300, -1e300, 0.5) and (-0.5, 1e-310, -0.0).
    auto next = [&] { return values[i++ % count]; };
    for (Vec3Map* map : {&view.m_normal, &view.m_normalNew, &view.m_albedo, &view.m_albedoNew})
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y) (*map)[x][y] = Vec3{{next(), next(), next()}};
    // The four maps take a whole number of rounds through the values, so slot 0 starts again at
    // NaN and slots 0 to 2 hold the three different vectors.
    for (int slot = 0; slot < view.m_maxPairs; ++slot)
        view.m_lights[slot] = Vec3{{next(), next(), next()}};
    // Three image indices are enough to render with each of those three lights.
    for (int slot = 0; slot < 3; ++slot) {
        view.m_imageIndex = slot;
        for (int mode = 0; mode <= 9; ++mode) {
            for (bool colour : {true, false}) {
                Show(mode, colour);
                // The assertion ends the test at the first bad pixel, which avoids hundreds of
                // equal messages.
                for (int p = 0; p < kWidth * kHeight; ++p)
                    ASSERT_EQ(view.m_displayBits[4 * p + 3], 0) << "mode " << mode;
            }
        }
    }
}

}  // namespace
}  // namespace tevra

namespace tevra {
namespace {

// Every mode, colour and grey, gives the same bytes on one thread as on several, on a width
// that leaves a partial band of columns.
TEST(DisplayThreadsTest, PictureDoesNotDependOnTheThreadCount) {
    testing::RecordingWindow window;
    CTevraView view(window, 37, 11);
    for (int x = 0; x < 37; ++x)
        for (int y = 0; y < 11; ++y) {
            const double a = 0.37 * x - 0.21 * y, b = 0.11 * x * y;
            // Dividing by l gives unit normals, since the squares of the three parts add up to l ·
            // l. The 0.5 keeps l above zero and z positive.
            const double l = std::sqrt(std::sin(a) * std::sin(a) + std::cos(b) * std::cos(b) + 0.5);
            view.m_normal[x][y] = Vec3{{std::sin(a) / l, std::cos(b) / l, std::sqrt(0.5) / l}};
            // This is the first normal turned by a quarter about z: its length and zenith stay,
            // its azimuth moves, so the two azimuth pictures differ.
            view.m_normalNew[x][y] =
                Vec3{{-view.m_normal[x][y][1], view.m_normal[x][y][0], view.m_normal[x][y][2]}};
            view.m_albedo[x][y] = Vec3{{7.3 * x, 23.1 * y, 3.7 * (x + y)}};
            // Blue reaches 2.3 · 36 · 10 = 828, so the limit to a byte is at work in this map as
            // well.
            view.m_albedoNew[x][y] = Vec3{{255.0 - 6.1 * x, 11.9 * y, 2.3 * x * y}};
            for (int c = 0; c < 3; ++c)
                view.m_images[0][x][y][c] =
                    static_cast<std::uint8_t>((x * 7 + y * 13 + c * 29) % 256);
        }
    view.m_lights[0] = Vec3{{0.3, -0.2, 0.9}};
    view.m_pairCount = 1;
    // All flags are set at once, since a mode that is not ready would compare black with black.
    std::fill(view.m_modeReady.begin(), view.m_modeReady.end(), 1);
    for (int mode = 0; mode <= 9; ++mode)
        for (const bool colour : {true, false}) {
            view.m_displayMode = mode;
            view.m_colorDisplay = colour;
            view.m_threadCount = 1;
            view.UpdateDisplayBits();
            // The copy is needed because the second update writes into the same buffer.
            const std::vector<std::uint8_t> serial = view.m_displayBits;
            view.m_threadCount = 4;
            view.UpdateDisplayBits();
            EXPECT_EQ(view.m_displayBits, serial) << "mode " << mode << " colour " << colour;
        }
}

}  // namespace
}  // namespace tevra
