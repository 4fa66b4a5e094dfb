// The 8-bit import's white point on a shiny object: the highlights clip instead of squeezing the
// object's shading into a few grey levels, and a white point that leaves the object dark is
// warned of.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "import/dataset_command.h"
#include "import/import_set.h"
#include "scene/scene_generator.h"
#include "support/temp_dir.h"

namespace tevra::import {
namespace {

using testing::TempDir;

ImportRequest ShinyRequest(const TempDir& dir) {
    const scene::SceneOptions options{
        .width = 64, .height = 48, .lightCount = 8, .highlights = true, .specularStrength = 1.0};
    const std::string folder = dir.File("shiny");
    std::filesystem::create_directories(folder);
    scene::WriteDiligentLayout(options, folder);
    ImportRequest request;
    DatasetOptions dataset;
    dataset.dataset = folder;
    std::ostringstream out, err;
    ApplyDatasetOptions(dataset, false, request, out, err, true);
    request.folder = dir.File("set");
    return request;
}

TEST(WhitePoint, HighlightsClipAndTheShadingKeepsItsGreyLevels) {
    TempDir dir;
    const ImportRequest request = ShinyRequest(dir);
    const ImportResult result = ImportSet(request);
    // The brightest 5 % of the object's values at 255 / 1.5: the highlights above clip.
    EXPECT_NEAR(result.signalLevel, 170.0, 0.5);
    EXPECT_GT(result.clippedShare, 0.0);
    EXPECT_TRUE(result.warnings.empty());
}

TEST(WhitePoint, AWhiteThatLeavesTheObjectDarkIsWarnedOf) {
    TempDir dir;
    ImportRequest request = ShinyRequest(dir);
    // Full scale, on values linearised with a gamma of 2.2: the object's bright 5 % (near half
    // of full scale as stored) land at about a fifth of it.
    request.white = 65535.0;
    ASSERT_TRUE(ParseRadiometry("2.2", request.radiometry));
    const ImportResult result = ImportSet(request);
    EXPECT_LT(result.signalLevel, kFewLevels);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("--white"), std::string::npos) << result.warnings[0];
    EXPECT_NE(result.warnings[0].find("--precision float"), std::string::npos);
}

}  // namespace
}  // namespace tevra::import
