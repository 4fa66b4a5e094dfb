// The import tool prints the check of the lights it wrote, and nothing of it when quiet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_run.h"
#include "io/codecs/image_write.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

using ::tevra::testing::TempDir;

TEST(ImportLightCheck, NamesTwoLightsOfTheSameDirectionUnlessQuiet) {
    TempDir dir;
    std::vector<std::string> args;
    for (int i = 0; i < 4; ++i) {
        args.push_back(dir.File("p" + std::to_string(i) + ".png"));
        imageio::WritePng8(args.back(), 8, 6, 3, std::vector<std::uint8_t>(8 * 6 * 3, 100));
    }
    // Lights 1 and 2 point the same way; the lengths differ, which the check names too.
    args.insert(args.end(),
                {"--lights", dir.Write("l.txt", "0 0 1\n0.5 0 0.8\n1 0 1.6\n0 0.5 0.8\n"), "-o",
                 dir.File("out"), "-p", "s"});
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        std::vector<std::string> run = args;
        if (quiet) run.push_back("-q");
        const Outcome outcome = Import(run);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::string& text = outcome.out;
        EXPECT_EQ(text.find("光源の確認（4 個）") != std::string::npos, !quiet) << text;
        EXPECT_EQ(text.find("光源 1 と 2 はほぼ同じ方向です") != std::string::npos, !quiet);
        EXPECT_EQ(text.find("退化した三つ組 (0, 1, 2)") != std::string::npos, !quiet);
    }
}

}  // namespace
}  // namespace tevra::import
