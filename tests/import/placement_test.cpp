#include "import/placement.h"

#include <gtest/gtest.h>

#include "import/import_error.h"
#include "io/codecs/source_geometry.h"
#include "io/formats/file_error.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

struct PlacementCase {
    const char* what;
    int width, height;
    std::optional<Region> crop, object;
    FrameSize size;
    Region source, target;
};

TEST(PlaceWithoutLoss, CropsAndPadsAroundTheObjectAndShrinksOnlyWhenItMust) {
    const FrameSize vga{false, 640, 480};
    const PlacementCase cases[] = {
        {"small: padded, never enlarged",
         320,
         240,
         {},
         {},
         vga,
         {0, 0, 320, 240},
         {160, 120, 320, 240}},
        {"same size", 640, 480, {}, {}, vga, {0, 0, 640, 480}, {0, 0, 640, 480}},
        {"taller than the frame, object in the middle",
         612,
         512,
         {},
         Region{200, 193, 212, 142},
         vga,
         {0, 16, 612, 480},
         {14, 0, 612, 480}},
        {"the cut moves to keep an object at the bottom",
         612,
         512,
         {},
         Region{200, 400, 50, 100},
         vga,
         {0, 20, 612, 480},
         {14, 0, 612, 480}},
        {"the cut moves to keep an object at the top",
         700,
         600,
         {},
         Region{10, 5, 50, 50},
         vga,
         {10, 5, 640, 480},
         {0, 0, 640, 480}},
        {"no mask and too large: shrunk whole",
         1280,
         960,
         {},
         {},
         vga,
         {0, 0, 1280, 960},
         {0, 0, 640, 480}},
        {"object too large: the window around it shrunk",
         2000,
         2000,
         {},
         Region{500, 500, 1280, 480},
         vga,
         {500, 260, 1280, 960},
         {0, 0, 640, 480}},
        {"crop first, then placed",
         1000,
         1000,
         Region{100, 200, 300, 100},
         {},
         vga,
         {100, 200, 300, 100},
         {170, 190, 300, 100}},
        {"native: the crop is the frame",
         1000,
         800,
         Region{10, 20, 333, 201},
         {},
         FrameSize{true, 0, 0},
         {10, 20, 333, 201},
         {0, 0, 333, 201}},
        {"another frame size",
         90,
         70,
         {},
         Region{49, 19, 23, 23},
         FrameSize{false, 48, 32},
         {24, 19, 48, 32},
         {0, 0, 48, 32}},
    };
    for (const PlacementCase& c : cases) {
        const FramePlacement p = PlaceWithoutLoss(c.width, c.height, c.crop, c.object, c.size);
        const Region& s = p.placement.source;
        const Region& t = p.placement.target;
        EXPECT_EQ(std::tie(s.x, s.y, s.width, s.height),
                  std::tie(c.source.x, c.source.y, c.source.width, c.source.height))
            << c.what;
        EXPECT_EQ(std::tie(t.x, t.y, t.width, t.height),
                  std::tie(c.target.x, c.target.y, c.target.width, c.target.height))
            << c.what;
    }
    EXPECT_THROW(PlaceWithoutLoss(100, 100, Region{90, 0, 20, 20}, {}, vga), ImportError);
}

TEST(FrameSize, ParsesNativeAndWidthByHeight) {
    FrameSize size;
    EXPECT_TRUE(ParseFrameSize("native", size));
    EXPECT_TRUE(size.native);
    EXPECT_TRUE(ParseFrameSize("333x201", size));
    EXPECT_EQ(std::tie(size.native, size.width, size.height), std::make_tuple(false, 333, 201));
    // Numbers past the int range are refused, not wrapped ("4294967936" is 640 modulo 2^32).
    for (const char* bad : {"", "640", "0x480", "640x-1", "640x480x3", "640X480 ", "big",
                            "4294967936x480", "99999999999x1", "640x+480", " 640x480", "x480"})
        EXPECT_FALSE(ParseFrameSize(bad, size)) << bad;
    std::vector<int> values;
    EXPECT_TRUE(ParseIntegers("-3,0,2147483647", ',', values));
    EXPECT_EQ(values, (std::vector<int>{-3, 0, 2147483647}));
    for (const char* bad : {"1,2,", ",1", "1,,2", "2147483648", "-", "1;2"})
        EXPECT_FALSE(ParseIntegers(bad, ',', values)) << bad;
}

TEST(SourceGeometry, WritesAndReadsBackAndRefusesRegionsOutside) {
    testing::TempDir dir;
    const imageio::SourceGeometry g{612, 512, 640, 480, {0, 16, 612, 480}, {14, 0, 612, 480}};
    const std::string text = imageio::FormatSourceGeometry(g);
    const imageio::SourceGeometry back = imageio::ReadSourceGeometry(dir.Write("p.txt", text));
    EXPECT_EQ(imageio::FormatSourceGeometry(back), text);
    EXPECT_FALSE(back.Resampled());
    for (const char* bad :
         {"source 612 512\nframe 640 480\ncrop 0 16 612 480\noffset 30 0\nsize 612 480\n",
          "source 612 512\nframe 640 480\ncrop 0 40 612 480\noffset 14 0\nsize 612 480\n",
          "source 612 512\nframe 640 480\n"})
        EXPECT_THROW(imageio::ReadSourceGeometry(dir.Write("q.txt", bad)), FileError) << bad;
}

}  // namespace
}  // namespace tevra::import
