/*
 * Checks the loading of raw picture files, which hold three bytes per pixel, row after row from
 * the top, into a PixelMap8 indexed as [x][y][channel]. The test bytes follow a counting pattern,
 * so a pixel's value tells which file offset it came from. The same data goes through a reader
 * that fills an existing map, one that returns the plain bytes, and the column-wise store that
 * rearranges them. Files that are too short, missing or not regular must give a FileError.
 */
#include "io/formats/image_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "io/formats/file_error.h"
#include "io/formats/light_file.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

// Below 251 a byte equals its own offset. The period is prime, so it does not line up with blocks
// of 32 or 64: offset 256 holds 5, not 0, and data taken from a wrong block shows.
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
    // The last byte of the picture: (1 × 4 + 3) × 3 + 2 = 23.
    EXPECT_EQ(image[3][1][2], 23);
}

TEST(ImageReaderTest, ShortFileFailsAndKeepsWhatWasRead) {
    testing::TempDir dir;
    const std::string path = dir.Write("short", Bytes(4 * 2 * 3 - 1));
    PixelMap8 image;
    image.Allocate(4, 2);
    // The 23 bytes in the file run from 0 to 22, so 99 can only survive if the last channel is
    // left untouched.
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
    // One byte less than 640 × 480 × 3 = 921,600; the message has to give the full length, with
    // its thousands separator.
    const std::string path = dir.Write("short", std::string(921599, '\x01'));
    PixelMap8 image;
    image.Allocate(640, 480);
    try {
        ReadImageInto(path, 640, 480, image);
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("921,600"), std::string::npos) << error.what();
    }
    // This channel is the last byte present, at offset 921,598; the next one, at 921,599, is
    // missing and stays 0.
    EXPECT_EQ(image[639][479][1], 1);
    EXPECT_EQ(image[639][479][2], 0);
}

TEST(ImageColumnsTest, BlocksAndColumnRangesStoreEveryPixelAsTheFileHoldsIt) {
    // Sizes around the blocks (32 columns, 64 rows), and column ranges stored one after another
    // in any order, as threads would.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 1}, {1, 5}, {33, 65}, {64, 128}, {70, 130}};
    for (const auto& size : sizes) {
        const std::string bytes = Bytes(size.width * size.height * 3);
        const auto* file = reinterpret_cast<const std::uint8_t*>(bytes.data());
        for (const int split : {1, 7, 32}) {
            // A fresh map for every split, so that pixels stored by the previous split cannot hide
            // a gap.
            PixelMap8 image;
            image.Allocate(size.width, size.height);
            // Ranges run from right to left and need not start on a block border: width 33 with
            // split 32 gives columns 1 to 32, then column 0 alone, where max keeps the start from
            // going negative.
            for (int x1 = size.width; x1 > 0; x1 -= split)
                StoreImageColumns(file, size.width, size.height, std::max(0, x1 - split), x1,
                                  image);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(image[x][y][c], file[(y * size.width + x) * 3 + c])
                            << size.width << "x" << size.height << " split " << split << " at " << x
                            << "," << y;
        }
    }
}

TEST(ImageBytesTest, ReadsTheFirstBytesOrNothing) {
    testing::TempDir dir;
    const std::string whole = dir.Write("a.0.4.2.uchar.img.tev", Bytes(4 * 2 * 3) + "extra");
    const auto bytes = ReadImageBytes(whole, 4, 2);
    // The length is given because the bytes begin with a zero, which would end a C string at once.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.get()), 24), Bytes(24));
    const std::string cut = dir.Write("b.0.4.2.uchar.img.tev", Bytes(4 * 2 * 3 - 1));
    try {
        ReadImageBytes(cut, 4, 2);
        FAIL() << "a short file was accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), cut);
        EXPECT_NE(std::string(error.what()).find("24"), std::string::npos) << error.what();
    }
}

TEST(ReaderFailuresTest, NonRegularAndMissingFilesFailWithoutWaiting) {
    testing::TempDir dir;
    const std::string fifo = dir.File("pipe.0.light.tev");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero would deliver any
    // number of bytes, so neither can be caught by a length check; they have to be refused for not
    // being regular files.
    const std::string paths[] = {dir.Path().string(), fifo, "/dev/zero", dir.File("missing")};
    for (const std::string& path : paths) {
        PixelMap8 image;
        image.Allocate(2, 2);
        EXPECT_THROW(ReadImageInto(path, 2, 2, image), FileError) << path;
        EXPECT_THROW(ReadImageBytes(path, 2, 2), FileError) << path;
        EXPECT_THROW(ReadLightValues(path), FileError) << path;
    }
}

}  // namespace
}  // namespace tevra
