// Stopping Iterate: the run ends after the iteration under way and keeps its maps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/iterate_command.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/same_bits.h"
#include "support/scenes.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

using testing::RecordingWindow;
using testing::SameBits;

// The scene loaded as Open leaves it and its truth as Compute's results, so that the refinement
// runs many iterations before its own stop rule ends it.
void Prepare(CTevraView& view, const scene::Scene& s) {
    testing::LoadScene(view, s);
    testing::StartFromTruth(view, s);
    view.m_albedoMedianWeight = 2;
    view.m_normalMeanWeight = 0.5;
}

scene::Scene Scene() {
    return scene::GenerateScene({.width = 37,
                                 .height = 23,
                                 .lightCount = 5,
                                 .seed = 7,
                                 .noiseSigma = 4.0,
                                 .highlights = true});
}

std::string ReportTail(const RecordingWindow& window) {
    const std::string& report = window.messages.back().text;
    return report.substr(report.rfind("反復回数: "));  // the times differ from run to run
}

TEST(IterateStopTest, StoppedRunKeepsTheLastCompletedIteration) {
    const scene::Scene s = Scene();
    for (int completed : {0, 1, 4}) {
        RecordingWindow full;
        CTevraView reference(full, s.width, s.height);
        Prepare(reference, s);
        reference.m_iterations = completed;
        reference.OnComputeIterate();

        RecordingWindow window;
        window.stopAfterFrames = completed + 1;  // asked while the next iteration's frame shows
        CTevraView view(window, s.width, s.height);
        Prepare(view, s);
        view.m_iterations = 12;
        view.OnComputeIterate();

        SCOPED_TRACE(completed);
        EXPECT_EQ(window.progress.size(), static_cast<std::size_t>(completed + 1));
        EXPECT_TRUE(SameBits(reference.m_albedoNew, view.m_albedoNew));
        EXPECT_TRUE(SameBits(reference.m_normalNew, view.m_normalNew));
        EXPECT_EQ(reference.m_modeReady, view.m_modeReady);
        EXPECT_EQ(reference.m_displayBits, view.m_displayBits);
        EXPECT_EQ(view.m_displayMode, view.MODE_ALBEDO_NEW);
        EXPECT_EQ(window.radioPositions.back(), view.MODE_ALBEDO_NEW);
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].kind, MessageKind::Report);
        EXPECT_EQ(ReportTail(window),
                  "反復回数: " + std::to_string(completed) + " \n" + FormatStoppedLine(completed));
        EXPECT_EQ(FormatStoppedLine(completed),
                  std::to_string(completed) + " 回の反復の後で中断しました\n");
        EXPECT_EQ(window.waitDepth, 0);
    }
}

// A run that is never stopped asks once per iteration and says nothing of stopping.
TEST(IterateStopTest, UnstoppedRunAsksOncePerIteration) {
    const scene::Scene s = Scene();
    RecordingWindow window;
    CTevraView view(window, s.width, s.height);
    Prepare(view, s);
    view.m_iterations = 3;
    view.OnComputeIterate();
    EXPECT_EQ(window.stopQueries, 3);
    EXPECT_EQ(ReportTail(window), "反復回数: 3 \n");
}

}  // namespace
}  // namespace tevra
