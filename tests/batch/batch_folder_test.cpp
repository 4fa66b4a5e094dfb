// tevra-batch DIR: a folder stands for its set; the mask and true normals beside it start the
// accuracy report, and a placement file takes the export back to the photographs' size.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scene/scene_generator.h"
#include "support/run_process.h"
#include "support/scenes.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

using testing::RunProcess;
using testing::TempDir;

// The first run is given only the folder, so the mask, the true normals and the placement have to
// be found there. The second run goes without the truth and has to stay silent about accuracy.
TEST(BatchFolder, AFolderIsItsSetAndBringsItsMaskTruthAndPlacement) {
    TempDir input, scratch, out;
    scene::SceneOptions options{.lightCount = 4};
    const std::string folder = (input.Path() / "set").string();
    testing::WriteGeneratedScene(options, folder, "ball");
    // Not part of the selection: anything else in the folder.
    std::ofstream(folder + "/notes.txt") << "lit from the left\n";
    // The photograph is 700 × 500 and the crop starts at (30, 10) with 640 × 480 pixels. It ends
    // at 670 and 490, which leaves margins of 30 columns on either side and 10 rows above and
    // below. The crop and the frame have the same size, so nothing is scaled.
    std::ofstream(folder + "/ball.placement.txt")
        << "source 700 500\nframe 640 480\ncrop 30 10 640 480\noffset 0 0\nsize 640 480\n";

    const testing::ProcessResult run =
        RunProcess(TEVRA_BATCH_PATH,
                   {folder, "-o", out.File("results"), "--no-iterate", "--export", out.File("3d")},
                   scratch.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;
    // No --mask or --ground-truth was given, so this line shows that both files were picked up
    // from the folder.
    EXPECT_NE(run.out.find("角度誤差（度）: マスクの内側"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("推定された法線: 平均"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(out.File("results/ball.640.480.normal.tev")));

    int w = 0, h = 0, n = 0;
    // The last argument 0 keeps the file's own channels, so n tells whether the picture really has
    // an alpha channel.
    stbi_us* codes = stbi_load_16(out.File("3d/ball-normal.png").c_str(), &w, &h, &n, 0);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    // The alpha check below relies on four values per pixel. It looks at pixel (5, 5), which lies
    // left of column 30 and above row 10.
    EXPECT_EQ(n, 4);
    // Outside the used crop: transparent; the frame's corner (0, 0) is the photograph's (30, 10).
    EXPECT_EQ(codes[(5 * 700 + 5) * 4 + 3], 0);
    stbi_image_free(codes);

    // An explicit --ground-truth still wins, and a folder without truth gives no report.
    std::filesystem::remove(folder + "/ball.640.480.gtnormal.tev");
    const testing::ProcessResult plain =
        RunProcess(TEVRA_BATCH_PATH, {folder, "-o", out.File("plain"), "--no-iterate"},
                   scratch.Path().string());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("角度誤差"), std::string::npos);
}

// What the folder's own reference files make of --error-pictures and the accuracy report: one
// true-normal file is the truth; two are none, and say so.
TEST(BatchFolder, TheFolderTruthServesTheErrorPicturesAndTwoTruthsAreTold) {
    TempDir input, scratch;
    const scene::SceneOptions options{.width = 64, .height = 48, .lightCount = 4};
    const std::string folder = (input.Path() / "set").string();
    const scene::SceneFiles files = testing::WriteGeneratedScene(options, folder, "ball");
    // These texts are spelled out in full because standard error is compared as a whole, so an
    // additional warning fails the case too.
    const std::string twoTruths =
        "tevra-batch: 警告: フォルダー「" + folder +
        "」には真の法線ファイルが 2 個あるので、誤差はどれでも測りません（--ground-truth で選んで"
        "ください）\n";
    const std::string twoMasks = "tevra-batch: 警告: フォルダー「" + folder +
                                 "」にはマスクファイルが 2 個あるので、どれも使いません（--mask "
                                 "で選んでください）\n";
    const std::string noTruth =
        "tevra-batch: --error-pictures には真の法線が要ります（--ground-truth か、真の法線"
        "ファイルの一つあるフォルダー）\n";
    struct Case {
        const char* name;
        bool secondTruth;
        bool secondMask;
        std::vector<std::string> options;
        int status;
        std::string err;
        // Whether the accuracy report is expected on standard output.
        bool measured;
    };
    // Two truths only warn, until --error-pictures needs one; then the refusal follows the
    // warning. Choosing one with --ground-truth removes the warning. Two masks leave the report in
    // place, measured without a mask.
    const Case cases[] = {
        {"one truth, error pictures", false, false, {"--error-pictures"}, 0, "", true},
        {"two truths", true, false, {}, 0, twoTruths, false},
        {"two truths, error pictures",
         true,
         false,
         {"--error-pictures"},
         2,
         twoTruths + noTruth,
         false},
        {"two truths, one chosen", true, false, {"--ground-truth", files.normals}, 0, "", true},
        {"two masks", false, true, {}, 0, twoMasks, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copies have another base name but the same endings, and by these they count as a
        // second truth or mask.
        const std::string second = folder + "/copy.64.48.gtnormal.tev";
        const std::string secondMask = folder + "/copy.mask.64.48.uchar";
        // The cases share one folder, so the copies of the previous case go first. Removing a file
        // that is not there is no error, whereas copy_file would fail on one that was left.
        std::filesystem::remove(second);
        std::filesystem::remove(secondMask);
        if (c.secondTruth) std::filesystem::copy_file(files.normals, second);
        if (c.secondMask) std::filesystem::copy_file(files.mask, secondMask);
        // A new folder for each case, so that an error picture from an earlier case cannot be
        // taken for this one's.
        TempDir out;
        std::vector<std::string> arguments = {folder, "-o", out.Path().string(), "--no-iterate",
                                              "-q"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const testing::ProcessResult run =
            RunProcess(TEVRA_BATCH_PATH, arguments, scratch.Path().string());
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, c.err);
        // The report has to appear even with -q.
        EXPECT_EQ(run.out.find("推定された法線: 平均") != std::string::npos, c.measured) << run.out;
        const bool errorPicture = std::filesystem::exists(out.Path() / "ball-error.bmp");
        // Only the first case should leave the picture: the other one that asks for it is refused
        // with status 2.
        EXPECT_EQ(errorPicture,
                  c.status == 0 && c.options == std::vector<std::string>{"--error-pictures"});
    }
}

}  // namespace
}  // namespace tevra
