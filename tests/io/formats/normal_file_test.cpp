/*
 * Checks the binary normal files and the mask files against layouts spelled out by hand. Normals
 * are encoded by row blocks, from a flat list and from pixels, and these must agree on the bytes;
 * reading them back must restore each bit, both as rows and as a map. The scene generator's files
 * serve as a second source, and a file whose size does not fit the given width and height must
 * raise FileError.
 */
#include "io/formats/normal_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "io/formats/file_error.h"
#include "io/formats/mask_file.h"
#include "scene/scene_generator.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

// The file's bytes written out plainly: pixel after pixel in row order, each component's eight
// bytes from the lowest.
std::vector<std::uint8_t> PlainBytes(const Vec3Map& map) {
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < map.Rows(); ++y)
        for (int x = 0; x < map.Columns(); ++x)
            for (int k = 0; k < 3; ++k) {
                // The bit pattern is taken instead of the value so that -0.0, NaN and infinity
                // keep their exact form.
                const auto bits = std::bit_cast<std::uint64_t>(map[x][y][k]);
                // The cast keeps the low byte of each shift. 1.0 is 0x3FF0000000000000, so it
                // gives six zero bytes, then F0, then 3F.
                for (int b = 0; b < 8; ++b)
                    bytes.push_back(static_cast<std::uint8_t>(bits >> 8 * b));
            }
    return bytes;
}

TEST(NormalFileTest, RowBlocksGiveThePlainLayout) {
    Vec3Map map;
    map.Allocate(5, 7);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 7; ++y)
            map[x][y] = Vec3{{x + 0.25 * y, -1.0 / (1 + x * y), y == 3 ? -0.0 : 1e-300 * x}};
    // NaN is unequal to itself, so these values can only be checked because the test compares
    // encoded bytes and not doubles.
    map[4][6][0] = std::numeric_limits<double>::quiet_NaN();
    map[2][1][2] = -std::numeric_limits<double>::infinity();
    const std::vector<std::uint8_t> plain = PlainBytes(map);
    // Blocks of every height, so that a block ending inside or at the last row is covered.
    for (int rows = 1; rows <= 7; ++rows) {
        // The filler makes bytes that no block has written stand out from the zeros that are
        // common in the real data.
        std::vector<std::uint8_t> bytes(plain.size(), 0xAA);
        // With 3 rows a block the calls cover rows 0 to 2, 3 to 5 and 6, the end cut by min. A row
        // takes 5 pixels of 24 bytes, so a block starting at row 3 goes to byte 360.
        for (int y0 = 0; y0 < 7; y0 += rows)
            EncodeNormalRows(map, y0, std::min(7, y0 + rows), bytes.data() + y0 * 5 * 24);
        EXPECT_EQ(bytes, plain) << rows << " rows a block";
    }
}

TEST(NormalFileTest, EncodedValuesReadBackInBothOrders) {
    const std::vector<double> values = {0.5, -0.25, 1.0, 1e-310, -0.0, 3.0, 7.0,  8.0,  9.0,
                                        0.1, 0.2,   0.3, 4.0,    5.0,  6.0, -1.0, -2.0, -3.0};
    testing::TempDir dir;
    const std::vector<std::uint8_t> bytes = EncodeNormalValues(values);
    std::vector<Vec3> pixels(6);
    for (std::size_t i = 0; i < values.size(); ++i)
        pixels[i / 3][static_cast<int>(i % 3)] = values[i];
    EXPECT_EQ(EncodeNormalPixels(pixels), bytes);
    const std::string path =
        dir.Write("s.3.2.gtnormal.tev", std::string(bytes.begin(), bytes.end()));
    const std::vector<Vec3> rows = ReadNormalFileRows(path, 3, 2);
    const Vec3Map map = ReadNormalFileMap(path, 3, 2);
    ASSERT_EQ(rows.size(), 6u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 3; ++k) {
                // Pixels follow each other row by row: x = 1, y = 1, k = 2 gives (3 + 1) * 3 + 2 =
                // 14, the value 6.0.
                const double expected = values[static_cast<std::size_t>((y * 3 + x) * 3 + k)];
                // Comparing bits tells -0.0 from 0.0, which == would accept as equal.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(rows[y * 3 + x][k]),
                          std::bit_cast<std::uint64_t>(expected));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(map[x][y][k]),
                          std::bit_cast<std::uint64_t>(expected));
            }
}

TEST(ReferenceFilesTest, ReadsTheGeneratorsNormalsAndMask) {
    const scene::SceneOptions options{.width = 12, .height = 9};
    const scene::Scene scene = scene::GenerateScene(options);
    testing::TempDir dir;
    const scene::SceneFiles files = scene::WriteScene(scene, dir.Path().string(), "s");
    const Vec3Map normals = ReadNormalFileMap(files.normals, 12, 9);
    const std::vector<std::uint8_t> mask = ReadMaskBytes(files.mask, 12, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 12; ++x) {
            for (int k = 0; k < 3; ++k) ASSERT_EQ(normals[x][y][k], scene.normals[y * 12 + x][k]);
            ASSERT_EQ(mask[y * 12 + x], scene.mask[y * 12 + x]);
        }
    // A file of another size is refused, longer or shorter.
    EXPECT_THROW(ReadNormalFileMap(files.normals, 13, 9), FileError);
    EXPECT_THROW(ReadNormalFileRows(files.normals, 11, 9), FileError);
    EXPECT_THROW(ReadMaskBytes(files.mask, 12, 8), FileError);
}

TEST(MaskFileTest, BytesAsStoredOrAsADomain) {
    testing::TempDir dir;
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once.
    const std::string path =
        dir.Write("m.mask.3.2.uchar", std::string("\x00\x01\xff\x00\x80\x00", 6));
    EXPECT_EQ(ReadMaskBytes(path, 3, 2), (std::vector<std::uint8_t>{0, 1, 255, 0, 128, 0}));
    // As a domain, each nonzero byte becomes 1, whatever its value.
    EXPECT_EQ(ReadMaskDomain(path, 3, 2), (std::vector<std::uint8_t>{0, 1, 1, 0, 1, 0}));
    EXPECT_THROW(ReadMaskDomain(path, 3, 3), FileError);
}

}  // namespace
}  // namespace tevra
