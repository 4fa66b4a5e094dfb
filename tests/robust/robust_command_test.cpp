// The robust method's commands on the workspace, through the recording window.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "commands/robust_commands.h"
#include "estimation/estimation_fixture.h"
#include "evaluation/angular_error.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"

namespace tevra::robust {
namespace {

using tevra::testing::RecordingWindow;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

scene::Scene MakeScene(int lights, std::uint64_t seed = 3) {
    const scene::SceneOptions options{.width = kWidth,
                                      .height = kHeight,
                                      .lightCount = lights,
                                      .seed = seed,
                                      .noiseSigma = 2.0,
                                      .highlights = true,
                                      .lightSpreadDegrees = 60.0};
    return scene::GenerateScene(options);
}

using testing::LoadScene;
using testing::SameBits;

Vec3Map Truth(const scene::Scene& s) {
    Vec3Map map;
    map.Allocate(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            map[x][y] = s.normals[static_cast<std::size_t>(y) * s.width + x];
    return map;
}

bool Ready(const CTevraView& view, int id) {
    return view.m_modeReady[static_cast<std::size_t>(id)];
}

class RobustCommandTest : public ::testing::Test {
  protected:
    RecordingWindow m_window;
    CTevraView m_view{m_window, kWidth, kHeight};
};

// The window's command: both steps, one report naming the method, the updated albedo shown.
TEST_F(RobustCommandTest, WindowCommandEstimatesRefinesAndReportsTheMethod) {
    LoadScene(m_view, MakeScene(4));
    ComputeRobust(m_view);
    ASSERT_EQ(m_window.messages.size(), 1u);
    const RecordingWindow::Message& report = m_window.messages[0];
    EXPECT_EQ(report.kind, MessageKind::Report);
    EXPECT_EQ(report.text.rfind("計算が終了しました\n\n開始時刻: ", 0), 0u);
    EXPECT_NE(report.text.find(Tr(kEstimateMethodLine)), std::string::npos);
    EXPECT_NE(report.text.find(Tr(kRefineMethodLine)), std::string::npos);
    EXPECT_NE(report.text.find("反復回数: "), std::string::npos);
    for (const int id : {m_view.MODE_ALBEDO, m_view.MODE_ZENITH, m_view.MODE_AZIMUTH,
                         m_view.MODE_NEEDLE, m_view.MODE_NORMAL, m_view.MODE_ALBEDO_NEW,
                         m_view.MODE_ZENITH_NEW, m_view.MODE_AZIMUTH_NEW, m_view.MODE_NEEDLE_NEW,
                         m_view.MODE_NORMAL_NEW, m_view.MODE_RENDER})
        EXPECT_TRUE(Ready(m_view, id)) << id;
    EXPECT_EQ(m_view.m_displayMode, m_view.MODE_ALBEDO_NEW);
    ASSERT_FALSE(m_window.radioPositions.empty());
    EXPECT_EQ(m_window.radioPositions.back(), m_view.MODE_ALBEDO_NEW);
    EXPECT_EQ(m_window.invalidations, std::vector<bool>{true});
    EXPECT_EQ(m_window.waitDepth, 0);
    EXPECT_GE(m_window.maxWaitDepth, 1);
}

TEST_F(RobustCommandTest, CommandsBeforeTheirInputsDoNothing) {
    ComputeRobust(m_view);
    EXPECT_FALSE(RobustEstimate(m_view, true));
    EXPECT_TRUE(m_window.messages.empty());
    LoadScene(m_view, MakeScene(4));
    // Refinement needs an estimate first.
    EXPECT_FALSE(RobustRefine(m_view, true));
    EXPECT_TRUE(m_window.messages.empty());
    EXPECT_FALSE(Ready(m_view, m_view.MODE_NORMAL_NEW));
    EXPECT_EQ(m_window.waitDepth, 0);
}

// The failures of Compute, with its texts; nothing of the workspace changes.
TEST_F(RobustCommandTest, BadLightSetsGiveTheUsualMessages) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        int pairs;
        std::vector<Vec3> lights;
        const char* message;
    };
    const Case cases[] = {
        {"identical lights",
         3,
         {Vec3{{0, 0, 1}}, Vec3{{0, 0, 1}}, Vec3{{0, 0, 1}}},
         Tr(kMessageBadLights)},
        {"coplanar lights",
         4,
         {Vec3{{1, 0, 0}}, Vec3{{0, 1, 0}}, Vec3{{1, 1, 0}}, Vec3{{-1, 2, 0}}},
         Tr(kMessageBadLights)},
        {"lights not a number",
         3,
         {Vec3{{nan, 0, 1}}, Vec3{{0, nan, 1}}, Vec3{{0, 0, nan}}},
         Tr(kMessageBadLights)},
        {"two pairs", 2, {Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}}, Tr(kMessageBug)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        CTevraView view(window, 8, 8);
        for (int i = 0; i < c.pairs; ++i) view.m_lights[static_cast<std::size_t>(i)] = c.lights[i];
        view.m_pairCount = c.pairs;
        view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
        const Vec3Map before = view.m_normal;
        ComputeRobust(view);
        EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(Ready(view, view.MODE_NORMAL));
        EXPECT_TRUE(SameBits(view.m_normal, before));
        EXPECT_TRUE(window.invalidations.empty());
    }
}

// The report names the method the set got: a set without noise or highlights shows no
// outliers and is solved by plain least squares; the noisy scene keeps the weights.
TEST_F(RobustCommandTest, TheReportNamesPlainLeastSquaresForASetWithoutOutliers) {
    struct Case {
        double noise;
        bool highlights;
        const char* line;
    };
    for (const Case c : {Case{0.0, false, Tr(kPlainEstimateMethodLine)},
                         Case{2.0, true, Tr(kEstimateMethodLine)}}) {
        SCOPED_TRACE(c.noise);
        const scene::SceneOptions options{.width = kWidth,
                                          .height = kHeight,
                                          .lightCount = 8,
                                          .noiseSigma = c.noise,
                                          .highlights = c.highlights};
        RecordingWindow window;
        CTevraView view(window, kWidth, kHeight);
        LoadScene(view, scene::GenerateScene(options));
        ComputeRobust(view);
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_NE(window.messages[0].text.find(c.line), std::string::npos)
            << window.messages[0].text;
        const char* other = c.line == Tr(kEstimateMethodLine) ? Tr(kPlainEstimateMethodLine)
                                                              : Tr(kEstimateMethodLine);
        EXPECT_EQ(window.messages[0].text.find(other), std::string::npos);
    }
}

// With three lights only the neighbours add evidence; the refinement must use it well.
TEST_F(RobustCommandTest, RefinementIsNeverWorseThanItsEstimateWithThreeLights) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const scene::Scene s = MakeScene(3, seed);
        RecordingWindow window;
        CTevraView view(window, kWidth, kHeight);
        LoadScene(view, s);
        ASSERT_TRUE(RobustEstimate(view, true));
        ASSERT_TRUE(RobustRefine(view, true));
        const Vec3Map truth = Truth(s);
        const double estimate = SummariseErrors(AngularErrors(view.m_normal, truth, s.mask)).mean;
        const double refined = SummariseErrors(AngularErrors(view.m_normalNew, truth, s.mask)).mean;
        EXPECT_LT(refined, estimate);
        ASSERT_EQ(window.messages.size(), 2u);
        EXPECT_NE(window.messages[0].text.find(Tr(kEstimateMethodLine)), std::string::npos);
        EXPECT_NE(window.messages[1].text.find(Tr(kRefineMethodLine)), std::string::npos);
    }
}

TEST_F(RobustCommandTest, MapsAreTheSameForEveryThreadCount) {
    for (const int lights : {3, 6}) {
        SCOPED_TRACE(lights);
        const scene::Scene s = MakeScene(lights);
        Vec3Map normal, albedo, normalNew, albedoNew;
        for (const int threads : {1, 3, 0}) {
            RecordingWindow window;
            CTevraView view(window, kWidth, kHeight);
            view.m_threadCount = threads;
            LoadScene(view, s);
            ComputeRobust(view);
            if (threads == 1) {
                normal = view.m_normal;
                albedo = view.m_albedo;
                normalNew = view.m_normalNew;
                albedoNew = view.m_albedoNew;
                continue;
            }
            EXPECT_TRUE(SameBits(view.m_normal, normal)) << threads;
            EXPECT_TRUE(SameBits(view.m_albedo, albedo)) << threads;
            EXPECT_TRUE(SameBits(view.m_normalNew, normalNew)) << threads;
            EXPECT_TRUE(SameBits(view.m_albedoNew, albedoNew)) << threads;
        }
    }
}

// The maps keep Compute's ranges: unit normals or (0, 0, 1), albedo in [1, 255] or 0.
TEST_F(RobustCommandTest, MapsKeepTheRangesOfCompute) {
    LoadScene(m_view, MakeScene(6));
    ComputeRobust(m_view);
    for (const Vec3Map* map : {&m_view.m_albedo, &m_view.m_albedoNew})
        for (std::size_t i = 0; i < map->Size(); ++i)
            for (int c = 0; c < 3; ++c) {
                const double a = map->Data()[i][c];
                ASSERT_TRUE(a == 0.0 || (a >= 1.0 && a <= 255.0)) << a;
            }
    for (const Vec3Map* map : {&m_view.m_normal, &m_view.m_normalNew})
        for (std::size_t i = 0; i < map->Size(); ++i) {
            const Vec3& n = map->Data()[i];
            ASSERT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-12);
        }
}

}  // namespace
}  // namespace tevra::robust

namespace tevra::robust {
namespace {

// A window whose user asks the refinement to end after a number of sweeps.
class StoppingWindow : public RecordingWindow {
  public:
    explicit StoppingWindow(int stopAfter) : m_stopAfter(stopAfter) {}
    bool ReportProgress(int done, int total) override {
        reported.push_back({done, total});
        return done >= m_stopAfter;
    }
    std::vector<std::pair<int, int>> reported;

  private:
    int m_stopAfter;
};

// The user's stop ends the sweeps after the one under way: the maps are those of a run limited
// to that many sweeps, the results are ready and the report says where it stopped.
TEST(RobustStopTest, AStopKeepsTheSweepsDoneAndSaysSo) {
    const scene::Scene scene = MakeScene(5);
    StoppingWindow stopping(2);
    CTevraView stopped(stopping, kWidth, kHeight);
    LoadScene(stopped, scene);
    ASSERT_TRUE(RobustEstimate(stopped, false));
    ASSERT_TRUE(RobustRefine(stopped, true, kRefineSweeps));

    RecordingWindow plain;
    CTevraView limited(plain, kWidth, kHeight);
    LoadScene(limited, scene);
    ASSERT_TRUE(RobustEstimate(limited, false));
    ASSERT_TRUE(RobustRefine(limited, true, 2));

    EXPECT_EQ(stopping.reported,
              (std::vector<std::pair<int, int>>{{1, kRefineSweeps}, {2, kRefineSweeps}}));
    EXPECT_TRUE(SameBits(stopped.m_normalNew, limited.m_normalNew));
    EXPECT_TRUE(SameBits(stopped.m_albedoNew, limited.m_albedoNew));
    EXPECT_TRUE(Ready(stopped, stopped.MODE_NORMAL_NEW));
    ASSERT_EQ(stopping.messages.size(), 1u);
    EXPECT_NE(stopping.messages[0].text.find("反復回数: 2 \n2 回の反復の後で中断しました\n"),
              std::string::npos)
        << stopping.messages[0].text;
    ASSERT_EQ(plain.messages.size(), 1u);
    EXPECT_EQ(plain.messages[0].text.find("中断"), std::string::npos);
}

}  // namespace
}  // namespace tevra::robust
