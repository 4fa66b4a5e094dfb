#include "files/image_file.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>

#include <cmath>

#include "files/file_error.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

std::string Bytes(int count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    for (int i = 0; i < count; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i % 251);
    return bytes;
}

TEST(ImageReaderTest, ReadsRowsFromTheTopAndChannelsInOrder) {
    testing::TempDir dir;
    // 4 × 2 pixels, plus trailing bytes that must not be read.
    const std::string path = dir.Write("a.0.4.2.uchar.img.tev", Bytes(4 * 2 * 3) + "extra");
    PixelMap8 image;
    image.Allocate(4, 2);
    ReadImageInto(path, 4, 2, image);
    EXPECT_EQ(image[0][0][0], 0);
    EXPECT_EQ(image[0][0][1], 1);
    EXPECT_EQ(image[0][0][2], 2);
    EXPECT_EQ(image[1][0][0], 3);   // next pixel to the right
    EXPECT_EQ(image[0][1][0], 12);  // first pixel of the second row: offset 4 × 3
    EXPECT_EQ(image[3][1][2], 23);
}

TEST(ImageReaderTest, ShortFileFailsAndKeepsWhatWasRead) {
    testing::TempDir dir;
    const std::string path = dir.Write("short", Bytes(4 * 2 * 3 - 1));
    PixelMap8 image;
    image.Allocate(4, 2);
    image[3][1][2] = 99;
    try {
        ReadImageInto(path, 4, 2, image);
        FAIL() << "a short file was accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), path);
        EXPECT_NE(std::string(error.what()).find("24"), std::string::npos) << error.what();
    }
    EXPECT_EQ(image[3][1][1], 22);  // read before the end
    EXPECT_EQ(image[3][1][2], 99);  // the missing last byte keeps its value
}

TEST(ImageReaderTest, FullSizeShortFileNamesTheRequiredLength) {
    testing::TempDir dir;
    const std::string path = dir.Write("short", std::string(921599, '\x01'));
    PixelMap8 image;
    image.Allocate(640, 480);
    try {
        ReadImageInto(path, 640, 480, image);
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("921,600"), std::string::npos) << error.what();
    }
    EXPECT_EQ(image[639][479][1], 1);
    EXPECT_EQ(image[639][479][2], 0);
}

TEST(ReaderFailuresTest, NonRegularAndMissingFilesFailWithoutWaiting) {
    testing::TempDir dir;
    const std::string fifo = dir.File("pipe.0.light.tev");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string paths[] = {dir.Path().string(), fifo, "/dev/zero", dir.File("missing")};
    for (const std::string& path : paths) {
        PixelMap8 image;
        image.Allocate(2, 2);
        EXPECT_THROW(ReadImageInto(path, 2, 2, image), FileError) << path;
        EXPECT_THROW(ReadLightValues(path), FileError) << path;
    }
}

TEST(LightReaderTest, ReadsThreeLinesLikeAtof) {
    struct Case {
        const char* name;
        std::string text;
        double x, y, z;
    };
    const Case cases[] = {
        {"CR LF", "0.5\r\n-0.2\r\n1\r\n", 0.5, -0.2, 1.0},
        {"LF, last line without end", "1e-1\n  2.5\n-3", 0.1, 2.5, -3.0},
        {"two lines", "0.5\n0.25\n", 0.5, 0.25, 0.0},
        {"empty file", "", 0.0, 0.0, 0.0},
        {"text that is not a number", "abc\n7x\n.5\n", 0.0, 7.0, 0.5},
        {"lines after the third are not read", "1\n2\n3\n4\n", 1.0, 2.0, 3.0},
        {"empty middle line", "1\n\n3\n", 1.0, 0.0, 3.0},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        const Vec3 light = ReadLightValues(dir.Write("l.0.light.tev", c.text));
        EXPECT_EQ(light[0], c.x) << c.name;
        EXPECT_EQ(light[1], c.y) << c.name;
        EXPECT_EQ(light[2], c.z) << c.name;
    }
}

TEST(LightReaderTest, KeepsNanAndInfinityAsRead) {
    testing::TempDir dir;
    const Vec3 light = ReadLightValues(dir.Write("l.0.light.tev", "nan\ninf\n-inf\n"));
    EXPECT_TRUE(std::isnan(light[0]));
    EXPECT_EQ(light[1], INFINITY);
    EXPECT_EQ(light[2], -INFINITY);
}

TEST(LightReaderTest, DecimalPointDoesNotDependOnTheLocale) {
    // A locale with a decimal comma must not change how "0.5" reads.
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
    EXPECT_EQ(ParseLightNumber("0.5"), 0.5);
    setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace tevra
