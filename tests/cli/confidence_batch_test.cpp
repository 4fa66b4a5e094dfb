// tevra-batch --confidence end to end: the light check before Compute, the summary lines, the
// files, and the specified files unchanged by a bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_process.h"
#include "scene/scene_generator.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::RunProcess;
using testing::TempDir;

// Reads in binary mode, so that comparing two results compares their exact bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Each test gets its own rendered scene and folders. Inputs, the child's captured output and the
// results lie in separate folders, so listing a results folder finds nothing else.
class ConfidenceBatchTest : public ::testing::Test {
  protected:
    ConfidenceBatchTest() {
        scene::SceneOptions options;
        options.width = 640;
        options.height = 480;
        options.lightCount = 5;
        options.noiseSigma = 2.0;
        options.highlights = true;
        // The name "ball" becomes the stem of the result files that the tests look for.
        files = scene::WriteScene(scene::GenerateScene(options), input.Path().string(), "ball");
    }
    // Takes the options by value and appends the image and light files to that copy, so callers
    // pass options alone.
    testing::ProcessResult Run(std::vector<std::string> arguments) {
        for (const std::string& path : files.Selection()) arguments.push_back(path);
        return RunProcess(TEVRA_BATCH_PATH, arguments, scratch.Path().string());
    }
    TempDir input, scratch, out;
    scene::SceneFiles files;
};

TEST_F(ConfidenceBatchTest, WritesTheMapsAndLeavesEverySpecifiedFileAsItWas) {
    const auto plain = Run({"--iterations", "3", "-j", "2", "-o", out.File("plain")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Runs with three threads against two above, so equal files also show that the thread count
    // doesn't alter the results.
    const auto with = Run({"--iterations", "3", "-j", "3", "-o", out.File("with"), "--confidence",
                           "--mask", files.mask, "--ground-truth", files.normals});
    ASSERT_EQ(with.status, 0) << with.err;

    std::size_t compared = 0;
    // Walks the plain run's folder, so the extra confidence files of the other run need no
    // exception.
    for (const auto& entry : fs::directory_iterator(out.File("plain"))) {
        const fs::path twin = fs::path(out.File("with")) / entry.path().filename();
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(twin)) << entry.path().filename();
        ++compared;
    }
    // An empty folder would pass the loop without a single comparison; this count rules that out.
    EXPECT_GT(compared, 20u);
    for (const char* name : {"ball-confidence.tif", "ball-confidence.png",
                             "ball-new-confidence.tif", "ball-new-confidence.png"}) {
        EXPECT_TRUE(fs::exists(fs::path(out.File("with")) / name)) << name;
        EXPECT_NE(with.out.find(out.File("with/") + name), std::string::npos) << with.out;
    }

    // The check comes before the first completion report, the summaries after the last.
    const auto check = with.out.find("光源の確認（5 個）");
    const auto computed = with.out.find("計算が終了しました");
    // Asserted before the order is compared, since a position of npos would make that comparison
    // meaningless.
    ASSERT_NE(check, std::string::npos) << with.out;
    EXPECT_LT(check, computed);
    const auto summary = with.out.find("信頼度（推定された法線）: 予想誤差 1° 未満 ");
    ASSERT_NE(summary, std::string::npos) << with.out;
    // If the iteration line is absent, find gives npos, the largest value, and this fails as well.
    EXPECT_GT(summary, with.out.find("反復回数: "));
    EXPECT_NE(with.out.find("信頼度（更新された法線）: 予想誤差 1° 未満 "), std::string::npos);
    EXPECT_EQ(plain.out.find("信頼度"), std::string::npos);
}

TEST_F(ConfidenceBatchTest, ExportAlsoWritesTheMapsAndQuietPrintsNoCheck) {
    // --confidence is left out: --export alone brings the maps, and only into its own folder.
    const auto run =
        Run({"--no-iterate", "-q", "-o", out.File("save"), "--export", out.File("3d")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Even the light check, which otherwise comes before the computation, must stay silent.
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(out.File("3d/ball-confidence.tif")));
    EXPECT_TRUE(fs::exists(out.File("3d/ball-confidence.png")));
    EXPECT_FALSE(fs::exists(out.File("3d/ball-new-confidence.tif")));  // no refinement
    EXPECT_FALSE(fs::exists(out.File("save/ball-confidence.tif")));    // not asked for
}

TEST_F(ConfidenceBatchTest, ADegenerateSetIsNamedBeforeComputeRefusesIt) {
    // Light 1 the same as light 0: every triple holding both is degenerate.
    std::ofstream(files.lights[1]) << ReadBytes(files.lights[0]);
    const auto run = Run({"-o", out.File("bad")});
    EXPECT_EQ(run.status, 1);
    // With five lights, the triples holding both 0 and 1 are (0, 1, 2), (0, 1, 3) and (0, 1, 4);
    // the first is looked for. It's named on standard output, while the refusal goes to standard
    // error.
    const auto named = run.out.find("退化した三つ組 (0, 1, 2)");
    ASSERT_NE(named, std::string::npos) << run.out;
    EXPECT_NE(run.err.find("光源方向がおかしなことになっています"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tevra
