// Open for the window at the picture size of the chosen set: a new workspace of that size
// replaces the old one, a folder stands for its set, and the specified 640 × 480 Open stays
// the same.
#include "batch/open_at_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "support/temp_dir.h"
#include "workspace/settings.h"

namespace tevra::batch {
namespace {

using testing::RecordingWindow;
using testing::TempDir;

scene::SceneFiles WriteSet(const TempDir& dir, int width, int height, int lights,
                           const std::string& prefix = "scene") {
    const scene::SceneOptions options{.width = width, .height = height, .lightCount = lights};
    return testing::WriteGeneratedScene(options, dir.Path().string(), prefix);
}

TEST(OpenAtSizeTest, AnotherSizeBringsANewWorkspaceWithTheChosenSettings) {
    TempDir dir;
    const scene::SceneFiles files = WriteSet(dir, 612, 512, 4);
    RecordingWindow window;
    CTevraView current(window, 640, 480);
    ASSERT_TRUE(ApplySettings(current, {2, 0.5, 3, 0.25, 7}));
    current.m_colorDisplay = false;
    current.m_imageIndex = 2;

    OpenAtSizeOutcome outcome = OpenAtSelectionSize(current, files.Selection());
    ASSERT_NE(outcome.replacement, nullptr);
    const CTevraView& opened = *outcome.replacement;
    EXPECT_EQ(opened.m_width, 612);
    EXPECT_EQ(opened.m_height, 512);
    EXPECT_EQ(opened.m_pairCount, 4);
    EXPECT_EQ(opened.m_baseName, "scene");
    EXPECT_TRUE(opened.m_modeReady[static_cast<std::size_t>(opened.MODE_SHADING)]);
    EXPECT_EQ(opened.m_imageIndex, 2);
    EXPECT_FALSE(opened.m_colorDisplay);
    const RefinementSettings carried = opened.Refinement();
    EXPECT_EQ(carried.m_albedoMedianWeight, 2);
    EXPECT_EQ(carried.m_albedoMeanWeight, 0.5);
    EXPECT_EQ(carried.m_normalMedianWeight, 3);
    EXPECT_EQ(carried.m_normalMeanWeight, 0.25);
    EXPECT_EQ(carried.m_iterations, 7);
    // The pictures are those of the files, not a 640-wide reading of them.
    std::ifstream first(files.images[0], std::ios::binary);
    unsigned char bytes[3 * 613];
    first.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    EXPECT_EQ(opened.m_images[0][611][0][0], bytes[3 * 611]);
    EXPECT_EQ(opened.m_images[0][0][1][1], bytes[3 * 612 + 1]);
    // The old workspace is as it was; the window saw the new set's counter and no box.
    EXPECT_FALSE(current.m_modeReady[static_cast<std::size_t>(current.MODE_SHADING)]);
    EXPECT_TRUE(window.messages.empty());
    ASSERT_FALSE(window.paneTexts.empty());
    EXPECT_EQ(window.paneTexts.back(), "   3/   4");
    ASSERT_FALSE(window.radioPositions.empty());
    EXPECT_EQ(window.radioPositions.back(), 0);
}

TEST(OpenAtSizeTest, AFolderStandsForItsSet) {
    TempDir dir;
    WriteSet(dir, 40, 30, 3, "obj");
    RecordingWindow window;
    CTevraView current(window, 640, 480);
    OpenAtSizeOutcome outcome = OpenAtSelectionSize(current, {dir.Path().string()});
    ASSERT_NE(outcome.replacement, nullptr);
    EXPECT_EQ(outcome.replacement->m_width, 40);
    EXPECT_EQ(outcome.replacement->m_pairCount, 3);
    EXPECT_EQ(outcome.replacement->m_baseName, "obj");
    EXPECT_EQ(outcome.files.size(), 6u);
}

TEST(OpenAtSizeTest, TheWorkspacesOwnSizeAndRefusalsKeepTheWorkspace) {
    TempDir dir;
    const scene::SceneFiles sameSize = WriteSet(dir, 64, 48, 3, "same");
    const scene::SceneFiles other = WriteSet(dir, 32, 24, 4, "other");
    RecordingWindow window;
    CTevraView current(window, 64, 48);

    // The workspace's size: the specified Open on the workspace itself.
    EXPECT_EQ(OpenAtSelectionSize(current, sameSize.Selection()).replacement, nullptr);
    EXPECT_EQ(current.m_pairCount, 3);
    EXPECT_EQ(current.m_baseName, "same");

    // Another size, but counts Open refuses: nothing changes, the reason is in the message pane.
    std::vector<std::string> tooFewLights = other.images;
    tooFewLights.push_back(other.lights[0]);
    const std::size_t panes = window.messagePaneTexts.size();
    EXPECT_EQ(OpenAtSelectionSize(current, tooFewLights).replacement, nullptr);
    EXPECT_EQ(window.messagePaneTexts.size(), panes + 1);
    EXPECT_EQ(current.m_pairCount, 3);
    EXPECT_EQ(window.radioPositions.back(), current.m_displayMode);

    // Two sizes: Open's own rules at the workspace's size, where an image of another height
    // makes the whole selection invalid.
    std::vector<std::string> mixed = sameSize.Selection();
    mixed.push_back(other.images[0]);
    EXPECT_EQ(OpenAtSelectionSize(current, mixed).replacement, nullptr);
    EXPECT_EQ(current.m_baseName, "same");
    EXPECT_TRUE(window.messages.empty());
}

TEST(OpenAtSizeTest, AnImageShorterThanItsNameSaysIsToldBeforeAnythingIsBuilt) {
    TempDir dir;
    const scene::SceneFiles files = WriteSet(dir, 30, 20, 3);
    std::filesystem::resize_file(files.images[2], 30 * 20 * 3 - 1);
    RecordingWindow window;
    CTevraView current(window, 640, 480);
    EXPECT_EQ(OpenAtSelectionSize(current, files.Selection()).replacement, nullptr);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].kind, MessageKind::Error);
    EXPECT_NE(window.messages[0].text.find(files.images[2]), std::string::npos);
    // No workspace of the claimed size was built: it would have moved the radio mark.
    EXPECT_TRUE(window.radioPositions.size() <= 1u);
}

TEST(OpenAtSizeTest, LightFilesReadOtherwiseThanMeantAreWarnedAbout) {
    TempDir dir;
    scene::SceneFiles files = WriteSet(dir, 20, 10, 3);
    {
        std::ofstream light(files.lights[1], std::ios::trunc);
        light << "abc\n";
    }
    RecordingWindow window;
    CTevraView current(window, 640, 480);
    const OpenAtSizeOutcome outcome = OpenAtSelectionSize(current, files.Selection());
    ASSERT_NE(outcome.replacement, nullptr);
    ASSERT_EQ(outcome.lightWarnings.size(), 1u);
    EXPECT_NE(outcome.lightWarnings[0].find(files.lights[1]), std::string::npos);
}

}  // namespace
}  // namespace tevra::batch
