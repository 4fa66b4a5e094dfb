// tevra-batch --confidence end to end: the light check before Compute, the summary lines, the
// files, and the specified files unchanged by a bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "batch_run.h"
#include "io/codecs/image_read.h"
#include "io/codecs/source_geometry.h"
#include "io/codecs/source_mapping.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class ConfidenceBatchTest : public testing::BatchOnSetTest {
  protected:
    ConfidenceBatchTest()
        : BatchOnSetTest({.width = 640,
                          .height = 480,
                          .lightCount = 5,
                          .noiseSigma = 2.0,
                          .highlights = true}) {}
};

TEST_F(ConfidenceBatchTest, WritesTheMapsAndLeavesEverySpecifiedFileAsItWas) {
    const auto plain = Run({"--iterations", "3", "-j", "2", "-o", out.File("plain")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto with = Run({"--iterations", "3", "-j", "3", "-o", out.File("with"), "--confidence",
                           "--mask", set.files.mask, "--ground-truth", set.files.normals});
    ASSERT_EQ(with.status, 0) << with.err;

    std::size_t compared = 0;
    for (const auto& entry : fs::directory_iterator(out.File("plain"))) {
        const fs::path twin = fs::path(out.File("with")) / entry.path().filename();
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(twin)) << entry.path().filename();
        ++compared;
    }
    EXPECT_GT(compared, 20u);
    for (const char* name : {"ball-confidence.tif", "ball-confidence.png",
                             "ball-new-confidence.tif", "ball-new-confidence.png"}) {
        EXPECT_TRUE(fs::exists(fs::path(out.File("with")) / name)) << name;
        EXPECT_NE(with.out.find(out.File("with/") + name), std::string::npos) << with.out;
    }

    // The check comes before the first completion report, the summaries after the last.
    const auto check = with.out.find("光源の確認（5 個）");
    const auto computed = with.out.find("計算が終了しました");
    ASSERT_NE(check, std::string::npos) << with.out;
    EXPECT_LT(check, computed);
    const auto summary = with.out.find("信頼度（推定された法線）: 予想誤差 1° 未満 ");
    ASSERT_NE(summary, std::string::npos) << with.out;
    EXPECT_GT(summary, with.out.find("反復回数: "));
    EXPECT_NE(with.out.find("信頼度（更新された法線）: 予想誤差 1° 未満 "), std::string::npos);
    EXPECT_EQ(plain.out.find("信頼度"), std::string::npos);
}

// On one thread the maps are made after the Save series; on more, on a thread of their own
// while it writes. Every file is the same bits either way, and the summary is in its place.
TEST_F(ConfidenceBatchTest, TheMapsMadeBesideTheSaveSeriesAreThoseMadeAfterIt) {
    const auto one = Run({"--iterations", "2", "-j", "1", "-o", out.File("1"), "--confidence"});
    ASSERT_EQ(one.status, 0) << one.err;
    for (const char* threads : {"2", "5"}) {
        const std::string folder = out.File(threads);
        const auto run = Run({"--iterations", "2", "-j", threads, "-o", folder, "--confidence"});
        ASSERT_EQ(run.status, 0) << run.err;
        // The summary between the last report and the list of files, as on one thread.
        const auto summary = [](const std::string& out) {
            const auto from = out.find("信頼度（推定された法線）");
            const auto to = out.find("書き出したファイル");
            return from < to && to != std::string::npos ? out.substr(from, to - from) : "";
        };
        EXPECT_NE(summary(run.out), "") << run.out;
        EXPECT_EQ(summary(run.out), summary(one.out)) << threads;
        std::size_t compared = 0;
        for (const auto& entry : fs::directory_iterator(out.File("1"))) {
            const fs::path twin = fs::path(folder) / entry.path().filename();
            EXPECT_EQ(ReadFile(entry.path()), ReadFile(twin)) << threads << " " << twin;
            ++compared;
        }
        EXPECT_GT(compared, 20u);
    }
}

TEST_F(ConfidenceBatchTest, ExportAlsoWritesTheMapsAndQuietPrintsNoCheck) {
    const auto run =
        Run({"--no-iterate", "-q", "-o", out.File("save"), "--export", out.File("3d")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(out.File("3d/ball-confidence.tif")));
    EXPECT_TRUE(fs::exists(out.File("3d/ball-confidence.png")));
    EXPECT_FALSE(fs::exists(out.File("3d/ball-new-confidence.tif")));  // no refinement
    EXPECT_FALSE(fs::exists(out.File("save/ball-confidence.tif")));    // not asked for
}

TEST_F(ConfidenceBatchTest, TheExportedMapsFollowThePhotographsGeometryAsTheOtherExports) {
    // The set was cut out of a 1300 × 1000 photograph at (10, 20) and halved.
    std::ofstream(set.dir.File("ball.placement.txt"))
        << "source 1300 1000\nframe 640 480\ncrop 10 20 1280 960\noffset 0 0\nsize 640 480\n";
    const auto run = Run(
        {"--no-iterate", "-q", "-o", out.File("save"), "--confidence", "--export", out.File("3d")});
    ASSERT_EQ(run.status, 0) << run.err;
    const imageio::FloatImage normals = imageio::ReadFloatTiff(out.File("3d/ball-normal.tif"));
    const imageio::FloatImage placed = imageio::ReadFloatTiff(out.File("3d/ball-confidence.tif"));
    ASSERT_EQ(placed.width, normals.width);
    ASSERT_EQ(placed.height, normals.height);
    ASSERT_EQ(placed.width, 1300);
    const imageio::Image picture = imageio::ReadImage(out.File("3d/ball-confidence.png"));
    EXPECT_EQ(picture.width, 1300);
    EXPECT_EQ(picture.height, 1000);

    // The output folder keeps the set's frame; the export is that map taken to the photograph.
    const imageio::FloatImage frame = imageio::ReadFloatTiff(out.File("save/ball-confidence.tif"));
    ASSERT_EQ(frame.width, 640);
    const imageio::SourceGeometry g =
        imageio::ReadSourceGeometry(set.dir.File("ball.placement.txt"));
    const std::vector<double> values(frame.samples.begin(), frame.samples.end());
    const std::vector<double> expected =
        imageio::FrameToSource(values, 1, g, imageio::Sampling::Linear);
    for (const auto& [x, y] : {std::pair{10, 20}, {400, 300}, {651, 513}, {1289, 979}}) {
        const std::size_t p = static_cast<std::size_t>(y) * 1300 + x;
        EXPECT_NEAR(placed.samples[p], expected[p], 1e-4 * (1.0 + expected[p])) << x << ", " << y;
    }
    // Outside the crop nothing is known: the error of no trust, not the 0° of a perfect pixel.
    EXPECT_EQ(placed.samples[5 * 1300 + 5], 180.0f);
    EXPECT_EQ(placed.samples[999 * 1300 + 1299], 180.0f);
}

TEST_F(ConfidenceBatchTest, ADegenerateSetIsNamedBeforeComputeRefusesIt) {
    // Light 1 the same as light 0: every triple holding both is degenerate.
    std::ofstream(set.files.lights[1]) << ReadFile(set.files.lights[0]);
    const auto run = Run({"-o", out.File("bad")});
    EXPECT_EQ(run.status, 1);
    const auto named = run.out.find("退化した三つ組 (0, 1, 2)");
    ASSERT_NE(named, std::string::npos) << run.out;
    EXPECT_NE(run.err.find("光源方向がおかしなことになっています"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tevra
