// The picture kernels on plain maps, with no workspace: the bytes of each content, the layout,
// the settings' indices, the thread count, and the needle map and rendering they show.
#include "visual/display_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace tevra {
namespace {

// PixelAt counts with kW, so it suits just the pictures of this size; the larger ones below are
// compared as whole vectors or read from their maps.
constexpr int kW = 3;
constexpr int kH = 2;

// Holds both kinds of input at the picture's size. The tests rely on freshly allocated maps being
// zero wherever they set nothing.
struct Maps {
    PixelMap8 channels;
    Vec3Map vectors;
    Maps() {
        channels.Allocate(kW, kH);
        vectors.Allocate(kW, kH);
    }
};

// The blue, green, red, 0 bytes of pixel (x, y).
std::array<int, 4> PixelAt(const std::vector<std::uint8_t>& bits, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kW + x) * 4;
    return {bits[at], bits[at + 1], bits[at + 2], bits[at + 3]};
}

TEST(DisplayPictureTest, EachContentGivesItsBytesAtItsPlace) {
    // One row sets a single pixel in both maps; the content decides which of the two is read, and
    // the unused one is left at zero.
    struct Case {
        const char* name;
        PictureContent content;
        bool colour;
        PixelTriple channels;
        Vec3 vector;
        std::array<int, 4> bgr0;
    };
    // With k = sqrt(0.5), (k, 0, k) is a unit normal tilted by 45 degrees.
    const double k = std::sqrt(0.5);
    // The albedo (12.7, 300, -5) becomes 12, 255 and 0 in colour. Its grey comes from the rounded
    // values before they are limited: (12 + 600 - 5) / 4 = 151.75, cut to 151.
    const Case cases[] = {
        {"channels", PictureContent::Channels, true, {{10, 20, 30}}, {}, {30, 20, 10, 0}},
        {"channels in grey", PictureContent::Channels, false, {{10, 20, 30}}, {}, {20, 20, 20, 0}},
        {"albedo rounded down and limited",
         PictureContent::Albedo,
         true,
         {},
         {{12.7, 300, -5}},
         {0, 255, 12, 0}},
        {"albedo in grey",
         PictureContent::Albedo,
         false,
         {},
         {{12.7, 300, -5}},
         {151, 151, 151, 0}},
        {"zenith facing the viewer", PictureContent::Zenith, true, {}, {{0, 0, 1}}, {0, 0, 0, 0}},
        {"zenith in the picture plane",
         PictureContent::Zenith,
         true,
         {},
         {{1, 0, 0}},
         {0, 0, 255, 0}},
        {"zenith in grey", PictureContent::Zenith, false, {}, {{1, 0, 0}}, {255, 255, 255, 0}},
        {"azimuth towards +x", PictureContent::Azimuth, true, {}, {{k, 0, k}}, {0, 0, 255, 0}},
        {"azimuth towards -x", PictureContent::Azimuth, true, {}, {{-k, 0, k}}, {255, 255, 0, 0}},
        {"azimuth in grey", PictureContent::Azimuth, false, {}, {{k, 0, k}}, {127, 127, 127, 0}},
    };
    for (const Case& c : cases) {
        // New maps for each case keep one case's pixel out of the next.
        Maps maps;
        maps.channels[2][1] = c.channels;
        maps.vectors[2][1] = c.vector;
        PictureSource source{c.content, &maps.channels, &maps.vectors};
        PictureSettings settings;
        settings.colour = c.colour;
        // Starting from 99 shows any byte that is not written, the fourth of each pixel included.
        std::vector<std::uint8_t> bits(kW * kH * 4, 99);
        ComposeDisplayPicture(source, settings, kW, kH, bits.data());
        EXPECT_EQ(PixelAt(bits, 2, 1), c.bgr0) << c.name;
        // Every other pixel holds zeros, which give black in every content but the angles.
        if (c.content == PictureContent::Channels || c.content == PictureContent::Albedo) {
            // A zero vector has z = 0, which is the zenith value 1 and so red, and its azimuth 0
            // is red too. That is why the angles are left out here.
            EXPECT_EQ(PixelAt(bits, 1, 0), (std::array<int, 4>{0, 0, 0, 0})) << c.name;
        }
    }
}

TEST(DisplayPictureTest, BlackClearsThePictureAndIndicesPickTheChannels) {
    Maps maps;
    maps.channels[0][1] = PixelTriple{{10, 20, 30}};
    std::vector<std::uint8_t> bits(kW * kH * 4, 99);
    // A default source is black and names no map. The buffer still has to be overwritten, as the
    // 99s must turn to zeros.
    ComposeDisplayPicture(PictureSource{}, PictureSettings{}, kW, kH, bits.data());
    EXPECT_EQ(bits, std::vector<std::uint8_t>(kW * kH * 4, 0));

    // The indices say which channel feeds which colour. Here channel 2 feeds red and channel 0
    // blue, so (10, 20, 30) is stored in its own order, where the default would store 30, 20, 10.
    PictureSettings swapped;
    swapped.red = 2;
    swapped.blue = 0;
    // The vector map may be null because this content reads the channels alone; the angle pictures
    // below leave out the channels in the same way.
    ComposeDisplayPicture(PictureSource{PictureContent::Channels, &maps.channels, nullptr}, swapped,
                          kW, kH, bits.data());
    EXPECT_EQ(PixelAt(bits, 0, 1), (std::array<int, 4>{10, 20, 30, 0}));
}

TEST(DisplayPictureTest, TheThreadCountChangesNoByte) {
    const int w = 37, h = 21;
    Vec3Map normals;
    normals.Allocate(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            // The angle a runs up to 3.6, so z and x both change sign across the picture and the
            // limit on negative z is used too. These normals are not all of unit length.
            const double a = 0.1 * x, b = 0.07 * y;
            normals[x][y] = Vec3{{std::sin(a) * std::cos(b), std::sin(b), std::cos(a)}};
        }
    for (PictureContent content : {PictureContent::Zenith, PictureContent::Azimuth}) {
        PictureSettings settings;
        // Two separate buffers are used, so bytes missed by the second run stay zero and cannot be
        // hidden by the first.
        std::vector<std::uint8_t> one(w * h * 4), many(w * h * 4);
        ComposeDisplayPicture({content, nullptr, &normals}, settings, w, h, one.data());
        // The first picture was made with the default thread setting; from here on nothing else in
        // the settings differs.
        settings.threads = 6;
        ComposeDisplayPicture({content, nullptr, &normals}, settings, w, h, many.data());
        EXPECT_EQ(one, many);
    }
}

TEST(DisplayPictureTest, NeedleMapAndRenderingOfPlainMaps) {
    Vec3Map normals, albedo;
    normals.Allocate(20, 12);
    albedo.Allocate(20, 12);
    normals[8][8] = Vec3{{1, 0, 0}};  // a needle 14 pixels to the right, clipped at x = 19
    PixelMap8 needles;
    needles.Allocate(20, 12);
    // A mark away from the dot and the needle shows that drawing clears the old picture first.
    needles[0][0] = PixelTriple{{1, 2, 3}};
    DrawNeedleMap(normals, 0, 1, needles);
    // The grid has one point here, as the next would lie at 24, beyond both sides. The zero
    // normals elsewhere therefore add no dots.
    int white = 0;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 12; ++y) white += needles[x][y][0] == 255;
    EXPECT_EQ(white, 9 + (19 - 9));  // the dot and the needle's samples right of it
    EXPECT_EQ(needles[19][8][1], 255);
    EXPECT_EQ(needles[0][0][2], 0);

    // This normal is set after the needles are drawn. Under the light (0, 0, 1) the shading factor
    // is its z, 0.8, and it applies to all three channels.
    normals[3][4] = Vec3{{0.6, 0, 0.8}};
    albedo[3][4] = Vec3{{100, 200, 400}};
    PixelMap8 rendered;
    rendered.Allocate(20, 12);
    RenderShading(normals, albedo, Vec3{{0, 0, 1}}, 0, 1, 2, rendered);
    EXPECT_EQ(rendered[3][4][0], 80);   // 100 · 0.8
    EXPECT_EQ(rendered[3][4][1], 160);  // 200 · 0.8
    EXPECT_EQ(rendered[3][4][2], 255);  // 320, limited
    EXPECT_EQ(rendered[8][8][0], 0);    // no albedo
}

}  // namespace
}  // namespace tevra
