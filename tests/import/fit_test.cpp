/*
 * Checks the arithmetic that turns a decoded picture into a linear RGB frame, against values
 * worked out by hand. PlaceInFrame turns a picture size and an optional crop into a target
 * rectangle, and LinearTable turns sample codes into linear values. FitImage takes both results
 * and fills the frame. Axis weights and transfer curves also get tests of their own, so a failure
 * there can be told from one in the whole chain. The tests share no state.
 */
#include "import/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "import/import_error.h"
#include "import/radiometry.h"

namespace tevra::import {
namespace {

// One picture size with an optional crop, and the rectangle it should fill in a 640 × 480 frame.
struct PlaceCase {
    int width, height;
    std::optional<Region> crop;
    Region target;
};

// The smaller of the two axis ratios sets the scale. 800 × 400 gives min(0.8, 1.2) = 0.8, so 640 ×
// 320 with (480 - 320) / 2 = 80 rows above. An odd remainder is rounded down: (480 - 427) / 2
// gives 26.
TEST(PlaceInFrame, KeepsTheAspectCentredOnBlack) {
    const PlaceCase cases[] = {
        {640, 480, std::nullopt, {0, 0, 640, 480}},
        {4000, 3000, std::nullopt, {0, 0, 640, 480}},
        {800, 400, std::nullopt, {0, 80, 640, 320}},    // wide: bars above and below
        {300, 600, std::nullopt, {200, 0, 240, 480}},   // tall: bars left and right
        {320, 240, std::nullopt, {0, 0, 640, 480}},     // enlarged
        {6000, 4000, std::nullopt, {0, 26, 640, 427}},  // 426.67 rounds to 427
        {1000, 1000, Region{100, 200, 640, 480}, {0, 0, 640, 480}},
        {1000, 1000, Region{0, 0, 100, 50}, {0, 80, 640, 320}},
    };
    for (const PlaceCase& c : cases) {
        const Placement p = PlaceInFrame(c.width, c.height, c.crop, 640, 480);
        EXPECT_EQ(p.target.x, c.target.x) << c.width << "x" << c.height;
        EXPECT_EQ(p.target.y, c.target.y) << c.width << "x" << c.height;
        EXPECT_EQ(p.target.width, c.target.width) << c.width << "x" << c.height;
        EXPECT_EQ(p.target.height, c.target.height) << c.width << "x" << c.height;
    }
    // A negative origin, an empty width, and two crops past the far edge: 995 + 10 = 1005 and 991
    // + 10 = 1001 both exceed 1000.
    for (const Region crop : {Region{-1, 0, 10, 10}, Region{0, 0, 0, 10}, Region{995, 0, 10, 10},
                              Region{0, 991, 10, 10}})
        EXPECT_THROW(PlaceInFrame(1000, 1000, crop, 640, 480), ImportError);
}

TEST(ResampleWeights, SumToOneAndCoverTheSource) {
    for (const auto& [from, to] :
         {std::pair{640, 640}, {1280, 640}, {1000, 640}, {7, 3}, {320, 640}, {3, 7}, {1, 5}}) {
        const AxisWeights a = ResampleWeights(from, to);
        ASSERT_EQ(a.first.size(), static_cast<std::size_t>(to));
        for (int i = 0; i < to; ++i) {
            // The weights of output i lie in [offset[i], offset[i + 1]), so offset needs one entry
            // more than there are outputs.
            const double sum = std::accumulate(a.weights.begin() + a.offset[i],
                                               a.weights.begin() + a.offset[i + 1], 0.0);
            EXPECT_NEAR(sum, 1.0, 1e-12) << from << "->" << to << " at " << i;
            EXPECT_GE(a.first[i], 0);
            // The number of weights is also the number of source samples read from first[i] on, so
            // this bounds the last read.
            EXPECT_LE(a.first[i] + static_cast<int>(a.offset[i + 1] - a.offset[i]), from);
        }
    }
    // Shrinking 7 to 3: output 1 covers source [7/3, 14/3).
    const AxisWeights a = ResampleWeights(7, 3);
    EXPECT_EQ(a.first[1], 2);
    // Sources 2, 3 and 4 are touched. Source 2 is covered only from 7/3 to 3, which is 2/3 of a
    // sample out of a span of 7/3.
    ASSERT_EQ(a.offset[2] - a.offset[1], 3u);
    EXPECT_NEAR(a.weights[a.offset[1]], (2.0 / 3.0) / (7.0 / 3.0), 1e-15);
}

TEST(FitImage, AveragesBlocksPadsBlackAndReplicatesGrey) {
    // A grey 16 × 4 picture into an 8 × 8 frame: each frame pixel averages a 2 × 2 block, the
    // picture fills rows 3 and 4.
    imageio::Image image{16, 4, 1, 8, {}};
    // The largest sample is 15 * 10 + 3 = 153, so the pattern fits in 8 bits and differs along
    // both axes.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            image.samples.push_back(static_cast<std::uint16_t>(x * 10 + y));
    const std::vector<double> table = LinearTable(8, {});
    const Placement p = PlaceInFrame(16, 4, std::nullopt, 8, 8);
    ASSERT_EQ(p.target.y, 3);
    ASSERT_EQ(p.target.height, 2);
    // The result must not depend on how the rows are shared among threads.
    for (int threads : {1, 3}) {
        const Frame f = FitImage(image, table, p, 8, 8, threads);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                for (int c = 0; c < 3; ++c) {
                    const double v = f.rgb[(y * 8 + x) * 3 + c];
                    if (y < 3 || y >= 5) {
                        EXPECT_EQ(v, 0.0);
                    } else {
                        const int sy = (y - 3) * 2;
                        // For x = 0, y = 3 the block holds 0, 10, 1 and 11, so the mean is 5.5 /
                        // 255.
                        const double mean = ((2 * x) * 10 + sy + (2 * x + 1) * 10 + sy +
                                             (2 * x) * 10 + sy + 1 + (2 * x + 1) * 10 + sy + 1) /
                                            4.0 / 255.0;
                        EXPECT_NEAR(v, mean, 1e-15) << x << "," << y;
                    }
                }
    }
}

TEST(Radiometry, CurvesAndParsing) {
    Radiometry r;
    ASSERT_TRUE(ParseRadiometry("srgb", r));
    EXPECT_EQ(r.encoding, Encoding::Srgb);
    EXPECT_NEAR(Linearize(0.5, r), 0.214041140, 1e-9);
    // 0.04 lies on the straight part of the sRGB curve, 0.5 above on the power part.
    EXPECT_NEAR(Linearize(0.04, r), 0.04 / 12.92, 1e-15);
    EXPECT_EQ(Linearize(1.0, r), 1.0);
    // The same object is parsed into again, so the earlier encoding has to be overwritten.
    ASSERT_TRUE(ParseRadiometry("2.2", r));
    EXPECT_EQ(r.encoding, Encoding::Gamma);
    EXPECT_NEAR(Linearize(0.5, r), std::pow(0.5, 2.2), 1e-15);
    ASSERT_TRUE(ParseRadiometry("none", r));
    EXPECT_EQ(Linearize(0.3, r), 0.3);
    // Trailing characters count as an error too: "2.2x" must not pass as 2.2.
    for (const char* bad : {"", "-1", "0", "abc", "2.2x", "inf"})
        EXPECT_FALSE(ParseRadiometry(bad, r)) << bad;
    const std::vector<double> table = LinearTable(16, {});
    EXPECT_EQ(table.size(), 65536u);
    EXPECT_EQ(table[65535], 1.0);
    // 65535 is 257 * 255, so code 257 * 128 is exactly 128 / 255 of full scale.
    EXPECT_EQ(table[257 * 128], 128.0 / 255.0);
}

}  // namespace
}  // namespace tevra::import
