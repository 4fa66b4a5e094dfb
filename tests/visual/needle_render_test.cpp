/*
 * Checks the needle picture and the rendering as the view draws them into m_needleImage and
 * m_renderImage. The needle tests collect the white pixels as a set of points and compare it with
 * a dot joined to the listed samples, or with PlainNeedles, a slower drawing of the same rule.
 * Dots stand at every 16th pixel from (8, 8), and a needle runs from its dot by 14 times the
 * normal's x and y, rounded down. The rendering tests compare bytes with the new albedo times the
 * product of light and new normal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/recording_window.h"
#include "visual/colour_maps.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Points = std::set<std::pair<int, int>>;

void Fill(Vec3Map& map, Vec3 value) { std::fill(map.Data(), map.Data() + map.Size(), value); }

// The white pixels of the needle picture; every other pixel must be black.
Points WhitePixels(const CTevraView& view) {
    // A set drops repeated points and ignores drawing order, so needles that overlap or cross dots
    // compare simply by what is white.
    Points white;
    for (int x = 0; x < view.m_width; ++x) {
        for (int y = 0; y < view.m_height; ++y) {
            const PixelTriple& p = view.m_needleImage[x][y];
            const bool isWhite = p[0] == 255 && p[1] == 255 && p[2] == 255;
            // This check does not stop the walk, so a half-drawn or grey pixel is reported with
            // its place while the set is still completed.
            EXPECT_TRUE(isWhite || (p[0] == 0 && p[1] == 0 && p[2] == 0)) << x << "," << y;
            if (isWhite) white.insert({x, y});
        }
    }
    return white;
}

// The square is not clipped, so the centre has to lie at least one pixel inside the picture; the
// test of clipped dots lists its points by hand.
Points Dot(int cx, int cy) {
    Points dot;
    for (int x = cx - 1; x <= cx + 1; ++x)
        for (int y = cy - 1; y <= cy + 1; ++y) dot.insert({x, y});
    return dot;
}

// The first set is taken by value, so the caller's set stays as it was.
Points Join(Points a, const Points& b) {
    a.insert(b.begin(), b.end());
    return a;
}

TEST(NeedleMapTest, FullSizeGridHas1200DotsAndACornerThatStaysBlack) {
    testing::RecordingWindow window;
    CTevraView view(window);
    Fill(view.m_normal, Vec3{{0, 0, 1}});
    view.m_needleImage[0][0] = PixelTriple{{255, 255, 255}};  // cleared first
    view.UpdateNeedleImage(view.MODE_NEEDLE);
    const Points white = WhitePixels(view);
    // Grid columns run from 8 to 632 and rows from 8 to 472 in steps of 16, which is 40 · 30 =
    // 1200 dots. The normals have no x or y, so no needle adds a pixel.
    EXPECT_EQ(white.size(), 1200u * 9u);
    EXPECT_EQ(white.count({0, 0}), 0u);
    EXPECT_EQ(white.count({7, 7}), 1u);
    EXPECT_EQ(white.count({633, 473}), 1u);  // last dot, around (632, 472)
    EXPECT_EQ(white.count({634, 474}), 0u);
    EXPECT_EQ(white.count({639, 479}), 0u);
    EXPECT_EQ(window.waitDepth, 0);
}

// One grid point (8, 8) in a picture of 24 × 24 (or 12 × 12 to clip at the right and the
// bottom), so every needle can be listed whole.
TEST(NeedleMapTest, NeedlesOfTheListedNormals) {
    // Lengths are rounded down, not to the nearest: -0.1 · 14 = -1.4 gives -2 and reaches x = 6,
    // while 0.1 · 14 = 1.4 gives 1 and stays inside the dot. NaN rounds to 0. Infinite and huge
    // parts are held to the int range, so the second sample already lies far outside.
    const struct {
        const char* name;
        int size;
        Vec3 normal;
        Points needle;  // the samples outside the dot
    } cases[] = {
        {"(0.5, 0, 0.866) runs to (15, 8)",
         24,
         {{0.5, 0, 0.866}},
         {{10, 8}, {11, 8}, {12, 8}, {13, 8}, {14, 8}, {15, 8}}},
        {"(0.5, 0, 0.866) is clipped at the right edge", 12, {{0.5, 0, 0.866}}, {{10, 8}, {11, 8}}},
        {"(0.6, 0.8, 0) is clipped at the bottom edge",
         12,
         {{0.6, 0.8, 0}},
         {{9, 10}, {10, 10}, {10, 11}}},
        {"(-0.1, 0, 0.995) ends one pixel beyond the dot", 24, {{-0.1, 0, 0.995}}, {{6, 8}}},
        {"(0.1, 0, 0.995) ends inside the dot", 24, {{0.1, 0, 0.995}}, {}},
        {"(-0.01, 0, 1) rounds down to -1, inside the dot", 24, {{-0.01, 0, 1}}, {}},
        {"(0, 0, 1) gives only the dot", 24, {{0, 0, 1}}, {}},
        {"(-1, 0, 0) is clipped at the left edge",
         24,
         {{-1, 0, 0}},
         {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}}},
        {"(0, -1, 0) is clipped at the top edge",
         24,
         {{0, -1, 0}},
         {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}}},
        {"(0, 1, 0) points down",
         24,
         {{0, 1, 0}},
         {{8, 10},
          {8, 11},
          {8, 12},
          {8, 13},
          {8, 14},
          {8, 15},
          {8, 16},
          {8, 17},
          {8, 18},
          {8, 19},
          {8, 20},
          {8, 21},
          {8, 22}}},
        {"NaN components draw no needle", 24, {{kNaN, kNaN, kNaN}}, {}},
        {"infinite components leave the picture at once", 24, {{kInf, -kInf, 0}}, {}},
        {"huge components leave the picture at once", 24, {{-1e300, 1e300, 0}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingWindow window;
        CTevraView view(window, c.size, c.size);
        // These decoys would draw long diagonal needles if a pixel off the grid were read.
        Fill(view.m_normal, Vec3{{1, 1, 0}});  // must not be read: only (8, 8) is a grid point
        view.m_normal[8][8] = c.normal;
        view.UpdateNeedleImage(view.MODE_NEEDLE);
        EXPECT_EQ(WhitePixels(view), Join(Dot(8, 8), c.needle));
    }
}

TEST(NeedleMapTest, DiagonalNeedleSamplesRoundHalfUp) {
    // (0.6, 0.8, 0) at (8, 8): dx = 8, dy = 11, 15 samples up to (16, 19).
    testing::RecordingWindow window;
    CTevraView view(window, 24, 24);
    Fill(view.m_normal, Vec3{{0, 0, 1}});
    view.m_normal[8][8] = Vec3{{0.6, 0.8, 0}};
    view.UpdateNeedleImage(view.MODE_NEEDLE);
    // The middle sample is the tie: at step 7 y is 8 + 7 · 11 / 14 = 13.5 and goes up to 14,
    // giving (12, 14). Rounding ties down would give (12, 13).
    const Points samples = {{8, 8},   {9, 9},   {9, 10},  {10, 10}, {10, 11},
                            {11, 12}, {11, 13}, {12, 14}, {13, 14}, {13, 15},
                            {14, 16}, {14, 17}, {15, 17}, {15, 18}, {16, 19}};
    EXPECT_EQ(WhitePixels(view), Join(Dot(8, 8), samples));
}

// The needle picture drawn by the rule over the whole picture at once: a dot at every grid
// point, then the 15 samples of its needle, each clipped to the picture.
Points PlainNeedles(const Vec3Map& normals, int width, int height) {
    Points white;
    for (int x0 = 8; x0 < width; x0 += 16)
        for (int y0 = 8; y0 < height; y0 += 16) {
            // Both ends of the square are clipped before the loop, so a dot at the edge loses
            // columns or rows but keeps the rest.
            for (int x = std::max(0, x0 - 1); x <= std::min(width - 1, x0 + 1); ++x)
                for (int y = std::max(0, y0 - 1); y <= std::min(height - 1, y0 + 1); ++y)
                    white.insert({x, y});
            // The ends are kept as doubles because broken normals give lengths near the int
            // limits, and up to 14 times such a length would overflow an int.
            const double dx = FloorToInt(14 * normals[x0][y0][0]);
            const double dy = FloorToInt(14 * normals[x0][y0][1]);
            for (int k = 0; k <= 14; ++k) {
                // Adding 0.5 before the floor rounds ties upwards on both sides of zero, where a
                // cast would turn towards zero and pull samples just left of the picture into
                // column 0.
                const double px = std::floor((14 * x0 + k * dx) / 14.0 + 0.5);
                const double py = std::floor((14 * y0 + k * dy) / 14.0 + 0.5);
                // The range is checked while the position is still a double, so the casts below
                // see just values that fit.
                if (px >= 0 && px < width && py >= 0 && py < height)
                    white.insert({static_cast<int>(px), static_cast<int>(py)});
            }
        }
    return white;
}

// The picture is drawn in bands of columns on the threads: needles that cross from one band
// into another, either way, and broken ones, are drawn whole, on any thread count.
TEST(NeedleMapTest, NeedlesAcrossBandsOfColumnsAreDrawnWhole) {
    testing::RecordingWindow window;
    // The width gives nine grid columns, from 8 to 136, and the height two rows, 18 needles in
    // all.
    CTevraView view(window, 150, 40);
    // The seed is fixed, so runs repeat. The distribution's numbers may differ between standard
    // libraries, which is why the expected picture is computed from the same normals and not
    // listed.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> component(-1.0, 1.0);
    const Vec3 special[] = {{{1, 0, 0}},    {{-1, 0, 0}},       {{0.99, 0.1, 0}}, {{-0.7, 0.7, 0}},
                            {{kNaN, 0, 1}}, {{kInf, -kInf, 0}}, {{1e300, 0, 0}}};
    // The special normals go to the first seven grid points in column order, from (8, 8) to (56,
    // 8), and the limit of 7 has to match their number. Pixels off the grid get random normals
    // that must not affect the picture.
    int next = 0;
    for (int x = 0; x < view.m_width; ++x)
        for (int y = 0; y < view.m_height; ++y)
            view.m_normal[x][y] = (x % 16 == 8 && y % 16 == 8 && next < 7)
                                      ? special[next++]
                                      : Vec3{{component(random), component(random), 0.5}};
    const Points expected = PlainNeedles(view.m_normal, view.m_width, view.m_height);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        view.m_threadCount = threads;
        view.UpdateNeedleImage(view.MODE_NEEDLE);
        // A needle drawn by one band alone would be cut where it enters the next, and a missing
        // piece shows up as a difference between the sets.
        EXPECT_EQ(WhitePixels(view), expected);
    }
}

TEST(NeedleMapTest, DotsAreClippedToThePicture) {
    testing::RecordingWindow window;
    // At 9 × 9 the grid point (8, 8) is the last pixel, so four of the dot's nine pixels remain.
    CTevraView view(window, 9, 9);
    Fill(view.m_normal, Vec3{{0, 0, 1}});
    view.UpdateNeedleImage(view.MODE_NEEDLE);
    EXPECT_EQ(WhitePixels(view), (Points{{7, 7}, {7, 8}, {8, 7}, {8, 8}}));
}

TEST(NeedleMapTest, ModeChoosesTheNormalMap) {
    testing::RecordingWindow window;
    CTevraView view(window, 12, 12);
    // The two maps give clearly different pictures: a bare dot from the first, and from the second
    // a needle that reaches the top edge at (8, 0).
    Fill(view.m_normal, Vec3{{0, 0, 1}});
    Fill(view.m_normalNew, Vec3{{0, -1, 0}});
    view.UpdateNeedleImage(view.MODE_NEEDLE);
    EXPECT_EQ(WhitePixels(view), Dot(8, 8));
    view.UpdateNeedleImage(view.MODE_NEEDLE_NEW);
    EXPECT_EQ(WhitePixels(view).count({8, 0}), 1u);
    // The current image plays no part.
    view.m_imageIndex = 1;
    const Points before = WhitePixels(view);
    view.UpdateNeedleImage(view.MODE_NEEDLE_NEW);
    EXPECT_EQ(WhitePixels(view), before);
}

// The factor s is the product of light and normal, and a channel is its albedo times s, rounded
// down and limited. A light from behind gives s = -1 and negative products, which become 0. NaN
// products become 0 as well, so an infinite s times an albedo of 0 is black while the channel
// beside it is 255.
TEST(RenderTest, LambertWithoutShadowsLimitedToBytes) {
    // In the last row s is 1e600, which overflows to infinity. Even the tiny albedo 1e-320 then
    // gives 255, and -1 gives 0.
    const struct {
        Vec3 light;
        Vec3 normal;
        Vec3 albedo;
        PixelTriple expected;
    } cases[] = {
        {{{0, 0, 0.5}}, {{0, 0, 1}}, {{200, 100, 50}}, {{100, 50, 25}}},
        {{{0, 0, 1.5}}, {{0, 0, 1}}, {{200, 100, 50}}, {{255, 150, 75}}},
        {{{0, 0, -1}}, {{0, 0, 1}}, {{200, 100, 50}}, {{0, 0, 0}}},
        // The light is used as read, not normalised: s = 2 · 0.25 = 0.5.
        {{{2, 0, 0}}, {{0.25, 0, 0.968}}, {{200, 100, 50}}, {{100, 50, 25}}},
        // s = 0.3 · 0.6 + 0.4 · 0.8 = 0.5 over all three components.
        {{{0.3, 0.4, 0}}, {{0.6, 0.8, 0}}, {{200, 100, 50}}, {{100, 50, 25}}},
        // Rounded down: 100.9 · 1 gives 100; a negative albedo gives 0.
        {{{0, 0, 1}}, {{0, 0, 1}}, {{100.9, -20, 255.99}}, {{100, 0, 255}}},
        // Broken values still give bytes.
        {{{kNaN, 0, 1}}, {{0, 0, 1}}, {{200, 100, 50}}, {{0, 0, 0}}},
        {{{kInf, 0, 0}}, {{0.5, 0, 0.5}}, {{200, 0, -1}}, {{255, 0, 0}}},
        {{{kInf, 0, 0}}, {{0, 0, 1}}, {{200, 100, 50}}, {{0, 0, 0}}},  // inf · 0 is NaN
        {{{0, 0, 1}}, {{0, 0, 1}}, {{kInf, -kInf, kNaN}}, {{255, 0, 0}}},
        {{{1e300, 0, 0}}, {{1e300, 0, 0}}, {{1, -1, 1e-320}}, {{255, 0, 255}}},  // s overflows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "light " << c.light[0] << " " << c.light[1] << " "
                                          << c.light[2] << " albedo " << c.albedo[0]);
        testing::RecordingWindow window;
        CTevraView view(window, 4, 3);
        // The light sits in the slot that the image index names; a rendering with another slot's
        // light would give other bytes.
        view.m_lights[2] = c.light;
        view.m_imageIndex = 2;
        Fill(view.m_normalNew, c.normal);
        Fill(view.m_albedoNew, c.albedo);
        view.UpdateRenderImage();
        // The maps are uniform, so every pixel has to show the same bytes, up to the last column
        // and row.
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(view.m_renderImage[x][y][k], c.expected[k]) << x << "," << y;
        EXPECT_EQ(window.waitDepth, 0);
    }
}

TEST(RenderTest, EachPixelUsesItsOwnNormalAndAlbedo) {
    testing::RecordingWindow window;
    CTevraView view(window, 4, 3);
    view.m_lights[0] = Vec3{{0, 0, 1}};
    Fill(view.m_normalNew, Vec3{{0, 0, 1}});
    Fill(view.m_albedoNew, Vec3{{10, 10, 10}});
    // One pixel differs in its normal and another in its albedo, at places that are not each
    // other's mirror. The first gives 10 · 0.5 = 5, the second keeps its blue 70, and the
    // untouched (1, 1) stays at 10.
    view.m_normalNew[3][1] = Vec3{{0, 0, 0.5}};
    view.m_albedoNew[1][2] = Vec3{{50, 60, 70}};
    view.UpdateRenderImage();
    EXPECT_EQ(view.m_renderImage[3][1][0], 5);
    EXPECT_EQ(view.m_renderImage[1][2][2], 70);
    EXPECT_EQ(view.m_renderImage[1][1][2], 10);
}

}  // namespace
}  // namespace tevra
