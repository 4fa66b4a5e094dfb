#include "workspace/tevra_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/recording_window.h"

namespace tevra {
namespace {

TEST(WorkspaceTest, FreshWorkspaceHasDefaultsAndZeroedMaps) {
    testing::RecordingWindow window;
    CTevraView view(window);
    ASSERT_TRUE(view.IsUsable());
    EXPECT_EQ(view.m_width, 640);
    EXPECT_EQ(view.m_height, 480);
    EXPECT_EQ(view.m_pairCount, 0);
    EXPECT_EQ(view.m_imageIndex, 0);
    EXPECT_EQ(view.m_displayMode, 0);
    EXPECT_TRUE(view.m_colorDisplay);
    EXPECT_EQ(view.m_baseName, "tevradata");
    EXPECT_EQ(view.m_albedoMedianWeight, 1);
    EXPECT_EQ(view.m_albedoMeanWeight, 1.0);
    EXPECT_EQ(view.m_normalMedianWeight, 1);
    EXPECT_EQ(view.m_normalMeanWeight, 1.0);
    EXPECT_EQ(view.m_iterations, 500);
    EXPECT_EQ(view.m_epsilon, 1e-15);
    EXPECT_EQ(view.m_huge, 1e38);
    EXPECT_EQ(view.m_sortLimit, 32767);
    EXPECT_EQ(view.MODE_NORMAL, 20);
    EXPECT_EQ(view.MODE_NORMAL_NEW, 21);
    EXPECT_EQ(view.MODE_RENDER, 9);
    ASSERT_EQ(view.m_modeReady.size(), 100u);
    EXPECT_TRUE(std::all_of(view.m_modeReady.begin(), view.m_modeReady.end(),
                            [](auto flag) { return flag == 0; }));
    ASSERT_EQ(view.m_displayBits.size(), 640u * 480u * 4u);
    EXPECT_TRUE(std::all_of(view.m_displayBits.begin(), view.m_displayBits.end(),
                            [](auto byte) { return byte == 0; }));
    // The normal map is defined (zero) even before any Compute.
    EXPECT_EQ(view.m_normal[639][479][2], 0.0);
    EXPECT_EQ(view.m_needleImage[639][479][2], 0);
    EXPECT_EQ(view.m_images.size(), 10u);
    EXPECT_EQ(window.radioPositions, std::vector<int>{0});
    EXPECT_TRUE(window.messages.empty());
}

TEST(WorkspaceTest, MapsAreIndexedColumnThenRow) {
    testing::RecordingWindow window;
    CTevraView view(window, 5, 3);
    view.m_normal[4][2][1] = 7.0;
    EXPECT_EQ(view.m_normal.Data()[4 * 3 + 2][1], 7.0);
    view.m_images[9][1][2][0] = 200;
    EXPECT_EQ(view.m_images[9].Data()[1 * 3 + 2][0], 200);
}

TEST(WorkspaceTest, ImpossibleSizeReportsMemoryAndStaysUnusable) {
    testing::RecordingWindow window;
    CTevraView view(window, 0, 480);
    EXPECT_FALSE(view.IsUsable());
    EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{Tr(kMessageNoMemory)});
    // No command runs on an unusable workspace.
    view.OpenSelection({"a.0.light.tev"});
    view.OnKeyDown(ViewKey::Down);
    EXPECT_TRUE(window.paneTexts.empty());
}

TEST(WorkspaceTest, StatusPaneRightAlignsBothNumbers) {
    testing::RecordingWindow window;
    CTevraView view(window);
    view.UpdateStatusPane();
    view.m_pairCount = 10;
    view.m_imageIndex = 9;
    view.UpdateStatusPane();
    EXPECT_EQ(window.paneTexts, (std::vector<std::string>{"   1/   0", "  10/  10"}));
}

TEST(ViewKeysTest, UpAndDownWrapAroundThePairs) {
    struct Case {
        int pairs, start;
        ViewKey key;
        int expected;
    };
    const Case cases[] = {
        {3, 0, ViewKey::Up, 2},    {3, 2, ViewKey::Down, 0}, {3, 1, ViewKey::Up, 0},
        {3, 1, ViewKey::Down, 2},  {0, 0, ViewKey::Up, 0},   {0, 0, ViewKey::Down, 0},
        {3, 1, ViewKey::Other, 1},
    };
    for (const Case& c : cases) {
        testing::RecordingWindow window;
        CTevraView view(window, 4, 4);
        view.m_pairCount = c.pairs;
        view.m_imageIndex = c.start;
        view.OnKeyDown(c.key);
        EXPECT_EQ(view.m_imageIndex, c.expected) << c.pairs << " pairs from " << c.start;
        // Every key repaints without erasing and rewrites the counter.
        EXPECT_EQ(window.invalidations, std::vector<bool>{false});
        EXPECT_EQ(window.paneTexts.size(), 1u);
    }
}

TEST(ViewCommandsTest, ShowModeMovesRadioAndColourToggles) {
    testing::RecordingWindow window;
    CTevraView view(window, 4, 4);
    view.OnViewAlbedo();
    EXPECT_EQ(view.m_displayMode, 1);
    EXPECT_EQ(window.radioPositions.back(), 1);
    view.OnViewRender();
    EXPECT_EQ(window.radioPositions.back(), 9);
    view.OnViewColor();
    EXPECT_FALSE(view.m_colorDisplay);
    view.OnViewColor();
    EXPECT_TRUE(view.m_colorDisplay);
    EXPECT_EQ(window.invalidations, (std::vector<bool>{true, true, true, true}));
}

}  // namespace
}  // namespace tevra
