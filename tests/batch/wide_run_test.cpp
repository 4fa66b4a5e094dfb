// tevra-batch straight on a data set's own files and on a full-precision set: every light, the
// robust method by default, least squares, the refusal of the median triple, the memory
// refusal with its figures, and the same normals whichever way the set comes in.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempDir;

// A rendered data set of 40 lights in the DiLiGenT layout: 16-bit pictures, lamps of unequal
// colour, a mask and the true normals.
std::string WriteDataset(const TempDir& dir) {
    const scene::SceneOptions options{
        .width = 64, .height = 48, .lightCount = 40, .lightSpreadDegrees = 50};
    const std::string folder = (dir.Path() / "capture").string();
    fs::create_directories(folder);
    scene::WriteDiligentLayout(options, folder);
    return folder;
}

// The mean error the report gives for the estimated (0) or refined (1) normals.
double ReportedMean(const std::string& out, int which) {
    const std::regex line(R"((推定された|更新された)法線: 平均 ([0-9.]+))");
    int seen = 0;
    for (std::sregex_iterator m(out.begin(), out.end(), line), end; m != end; ++m)
        if (seen++ == which) return std::stod((*m)[2]);
    ADD_FAILURE() << "no mean " << which << " in\n" << out;
    return 1e9;
}

TEST(WideRun, ADataSetRunsInOneCommandWithEveryLightAndAgreesWithTheTruth) {
    TempDir dir, scratch;
    const std::string folder = WriteDataset(dir);
    const testing::ProcessResult run =
        RunProcess(TEVRA_BATCH_PATH, {folder, "-o", dir.File("out")}, scratch.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    // Robust by default, and the report says so with the count of lights.
    EXPECT_NE(run.out.find("方法: ロバスト推定（浮動小数点の 40 枚すべて"), std::string::npos)
        << run.out;
    // A noise-free render at 16 bits: the normals of every object pixel, shadows and all.
    EXPECT_LT(ReportedMean(run.out, 0), 0.05);
    EXPECT_LT(ReportedMean(run.out, 1), 0.05);
    EXPECT_TRUE(fs::exists(dir.File("out/capture-new.64.48.normal.tev")));
    // Nothing written beside the data set.
    EXPECT_FALSE(fs::exists(folder + "/capture.0.64.48.float.img.tev"));

    const testing::ProcessResult plain =
        RunProcess(TEVRA_BATCH_PATH, {folder, "--method", "least-squares", "-o", dir.File("ls")},
                   scratch.Path().string());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("方法: 最小二乗（浮動小数点の 40 枚すべて"), std::string::npos);
    // Least squares counts the attached shadows as measurements: worse, but not lost.
    const double squares = ReportedMean(plain.out, 0);
    EXPECT_GT(squares, 0.2);
    EXPECT_LT(squares, 5.0);
}

TEST(WideRun, TheImportedSetGivesTheSameNormalsOnAnyThreadCount) {
    TempDir dir, scratch;
    const std::string folder = WriteDataset(dir);
    const testing::ProcessResult import =
        RunProcess(TEVRA_IMPORT_PATH, {"--dataset", folder, "-o", dir.File("set"), "-p", "capture"},
                   scratch.Path().string());
    ASSERT_EQ(import.status, 0) << import.err;
    ASSERT_TRUE(fs::exists(dir.File("set/capture.39.64.48.float.img.tev")));
    for (const char* threads : {"1", "3"}) {
        const std::string out = dir.File(std::string("set-") + threads);
        const testing::ProcessResult run = RunProcess(
            TEVRA_BATCH_PATH, {dir.File("set"), "-o", out, "-j", threads}, scratch.Path().string());
        ASSERT_EQ(run.status, 0) << run.err;
    }
    EXPECT_EQ(ReadFile(dir.File("set-1/capture-new.64.48.normal.tev")),
              ReadFile(dir.File("set-3/capture-new.64.48.normal.tev")));
    const testing::ProcessResult straight =
        RunProcess(TEVRA_BATCH_PATH, {folder, "-o", dir.File("straight")}, scratch.Path().string());
    ASSERT_EQ(straight.status, 0) << straight.err;
    EXPECT_EQ(ReadFile(dir.File("straight/capture-new.64.48.normal.tev")),
              ReadFile(dir.File("set-1/capture-new.64.48.normal.tev")));
}

TEST(WideRun, TheMedianTripleRefusesAWideSetAndNamesTheWaysOut) {
    TempDir dir, scratch;
    const std::string folder = WriteDataset(dir);
    const testing::ProcessResult run =
        RunProcess(TEVRA_BATCH_PATH, {folder, "--method", "median-triple", "-o", dir.File("out")},
                   scratch.Path().string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--select"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--method robust"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("out")));
}

TEST(WideRun, ASetThatDoesNotFitIsRefusedWithTheMemoryFigures) {
    TempDir dir, scratch;
    // Three pictures of 30000 × 30000 by their names: 32 GB of measurements alone. The sizes
    // come from the names, so the refusal comes before anything is read.
    for (int i = 0; i < 3; ++i) {
        dir.Write("s." + std::to_string(i) + ".30000.30000.float.img.tev", "");
        dir.Write("s." + std::to_string(i) + ".light.tev", "0\n0\n1\n");
    }
    const testing::ProcessResult run = RunProcess(
        TEVRA_BATCH_PATH, {dir.Path().string(), "-o", dir.File("out")}, scratch.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("メモリが足りません"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("30000×30000 の画像 3 枚には約 "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 画素 1 光源に 12 バイト"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tevra
