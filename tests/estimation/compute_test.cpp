// The Compute command on small workspaces: what it sets, how it fails, and that every thread
// count gives the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "estimation/median_triple.h"
#include "estimation_fixture.h"
#include "support/recording_window.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

using testing::LoadScene;
using testing::RecordingWindow;
using testing::SameBits;

constexpr int kW = 16;
constexpr int kH = 12;

scene::Scene SmallScene(int lights, int width = kW, int height = kH, double noise = 0.0) {
    const scene::SceneOptions options{.width = width,
                                      .height = height,
                                      .lightCount = lights,
                                      .noiseSigma = noise,
                                      .highlights = noise > 0.0};
    return scene::GenerateScene(options);
}

std::vector<std::uint8_t> Flags(const CTevraView& view) { return view.m_modeReady; }

TEST(ComputeTest, BeforeOpenDoesNothing) {
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.m_normal[3][4] = Vec3{{5, 5, 5}};
    const auto flags = Flags(view);
    window.radioPositions.clear();
    view.OnCompute();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(window.radioPositions.empty());
    EXPECT_TRUE(window.invalidations.empty());
    EXPECT_EQ(Flags(view), flags);
    EXPECT_EQ(view.m_displayMode, view.MODE_SHADING);
    EXPECT_EQ(view.m_normal[3][4][0], 5.0);
    EXPECT_EQ(window.waitDepth, 0);
}

TEST(ComputeTest, CompletedRunSetsTheEstimatedResultsAndReports) {
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    LoadScene(view, SmallScene(4));
    window.radioPositions.clear();
    view.OnCompute();

    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].kind, MessageKind::Report);
    EXPECT_EQ(window.messages[0].text.rfind("計算が終了しました\n\n開始時刻: ", 0), 0u);
    for (int id = 0; id < view.m_modeReadyCount; ++id) {
        const bool set = id == 0 || id == 1 || id == 2 || id == 3 || id == 4 || id == 20;
        EXPECT_EQ(view.m_modeReady[static_cast<std::size_t>(id)], set ? 1 : 0) << id;
    }
    EXPECT_EQ(view.m_displayMode, view.MODE_ALBEDO);
    EXPECT_EQ(window.radioPositions, std::vector<int>{1});
    EXPECT_EQ(window.invalidations, std::vector<bool>{true});
    EXPECT_EQ(window.waitDepth, 0);
    EXPECT_GE(window.maxWaitDepth, 1);
}

// Every pixel of the command's maps is the kernel's estimate of that pixel, and a second run
// on other images starts again from (0, 0, 1) and 0.
TEST(ComputeTest, MapsHoldEachPixelsEstimateAndRunsStartAfresh) {
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    const scene::Scene s = SmallScene(5, kW, kH, 2.0);
    LoadScene(view, s);
    view.OnCompute();
    for (auto& image : view.m_images)
        std::fill(image.Data(), image.Data() + image.Size(), PixelTriple{});
    view.OnCompute();
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            ASSERT_TRUE(SameBits(view.m_normal[x][y], Vec3{{0, 0, 1}}));
            ASSERT_TRUE(SameBits(view.m_albedo[x][y], Vec3{}));
        }
    LoadScene(view, s);
    view.OnCompute();
    TripleInverseTable table;
    table.Build(view.m_lights.data(), 5, 1e-15);
    const MedianTripleSetup setup{5, 0, 1e-15, view.m_lights.data(), &table};
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y) {
            std::vector<PixelTriple> px;
            for (int i = 0; i < 5; ++i) px.push_back(view.m_images[i][x][y]);
            Vec3 normal, albedo;
            ASSERT_EQ(EstimateMedianTriple(px.data(), setup, normal, albedo), PixelOutcome::Done);
            ASSERT_TRUE(SameBits(view.m_normal[x][y], normal)) << x << "," << y;
            ASSERT_TRUE(SameBits(view.m_albedo[x][y], albedo)) << x << "," << y;
        }
}

// Lights 0 and 1 are identical; pixel (fx, fy) is the first, in row-major order, whose three
// darkest images include both. Later pixels fail too or not, in a pattern that would hide a
// wrong order of visiting: the column left of the failing one fails earlier in its own rows.
struct FailingSet {
    int fx, fy;
};

void LoadFailingSet(CTevraView& view, const FailingSet& at) {
    const scene::Scene s = SmallScene(4, view.m_width, view.m_height, 1.0);
    LoadScene(view, s);
    view.m_lights[1] = view.m_lights[0];
    for (int x = 0; x < view.m_width; ++x)
        for (int y = 0; y < view.m_height; ++y) {
            // Normally image 1 is the brightest, so the triple holds only image 0 of the pair.
            const bool fails = (y == at.fy && x >= at.fx) || (y > at.fy && (x + y) % 3 == 0);
            const int brightest = fails ? 3 : 1;
            view.m_images[static_cast<std::size_t>(brightest)][x][y] = PixelTriple{{255, 255, 255}};
            view.m_images[static_cast<std::size_t>(4 - brightest)][x][y] =
                PixelTriple{{40, 40, 40}};
        }
}

TEST(ComputeTest, DegenerateLightsStopAtTheFirstPixelInVisitingOrder) {
    for (const int threads : {1, 3, 16}) {
        SCOPED_TRACE(threads);
        const FailingSet at{9, 5};
        RecordingWindow window;
        CTevraView view(window, kW, kH);
        LoadFailingSet(view, at);
        view.m_modeReady[static_cast<std::size_t>(view.MODE_ZENITH_NEW)] = 1;
        const auto flags = Flags(view);
        view.m_threadCount = threads;
        window.radioPositions.clear();
        view.OnCompute();

        EXPECT_EQ(window.MessageTexts(),
                  std::vector<std::string>{"光源方向がおかしなことになっています"});
        EXPECT_EQ(window.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(Flags(view), flags);
        EXPECT_EQ(view.m_displayMode, view.MODE_SHADING);
        EXPECT_TRUE(window.radioPositions.empty());
        EXPECT_TRUE(window.invalidations.empty());
        EXPECT_EQ(window.waitDepth, 0);

        TripleInverseTable table;
        table.Build(view.m_lights.data(), 4, 1e-15);
        const MedianTripleSetup setup{4, 0, 1e-15, view.m_lights.data(), &table};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool before = y < at.fy || (y == at.fy && x < at.fx);
                Vec3 normal{{0, 0, 1}}, albedo;
                if (before) {
                    std::vector<PixelTriple> px;
                    for (int i = 0; i < 4; ++i) px.push_back(view.m_images[i][x][y]);
                    ASSERT_EQ(EstimateMedianTriple(px.data(), setup, normal, albedo),
                              PixelOutcome::Done);
                }
                ASSERT_TRUE(SameBits(view.m_normal[x][y], normal)) << x << "," << y;
                ASSERT_TRUE(SameBits(view.m_albedo[x][y], albedo)) << x << "," << y;
            }
    }
}

// A black picture takes the short way, which must still check the lights it would choose.
TEST(ComputeTest, BlackPictureChecksItsLights) {
    for (const bool degenerate : {false, true}) {
        SCOPED_TRACE(degenerate);
        RecordingWindow window;
        CTevraView view(window, kW, kH);
        view.m_lights = {Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}, Vec3{{0, 1, 1}}, Vec3{{1, 1, 1}}};
        if (degenerate) view.m_lights[2] = view.m_lights[1];
        view.m_lights.resize(static_cast<std::size_t>(view.m_maxPairs));
        view.m_pairCount = 4;
        view.m_modeReady[0] = 1;
        view.m_normal[0][0] = Vec3{{5, 5, 5}};
        view.m_albedo[kW - 1][kH - 1] = Vec3{{5, 5, 5}};
        view.OnCompute();
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].kind, degenerate ? MessageKind::Error : MessageKind::Report);
        if (degenerate) {
            EXPECT_EQ(window.messages[0].text, "光源方向がおかしなことになっています");
        }
        EXPECT_EQ(view.m_modeReady[1], degenerate ? 0 : 1);
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y) {
                ASSERT_TRUE(SameBits(view.m_normal[x][y], Vec3{{0, 0, 1}}));
                ASSERT_TRUE(SameBits(view.m_albedo[x][y], Vec3{}));
            }
    }
}

TEST(ComputeTest, FewerThanThreeCompletePairsIsReportedAsABug) {
    testing::TempDir dir;
    const scene::Scene s = SmallScene(4, 8, 6);
    const scene::SceneFiles files = scene::WriteScene(s, dir.Path().string(), "set");
    // Images 0, 1, 2 and lights 0, 1, 3: three of each, but only two complete pairs.
    RecordingWindow window;
    CTevraView view(window, 8, 6);
    view.OpenSelection({files.images[0], files.images[1], files.images[2], files.lights[0],
                        files.lights[1], files.lights[3]});
    ASSERT_EQ(view.m_pairCount, 2);
    const auto flags = Flags(view);
    window.messages.clear();
    view.m_normal[0][0] = Vec3{{5, 5, 5}};
    view.OnCompute();
    EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{"プログラムにバグがあります"});
    EXPECT_EQ(Flags(view), flags);
    EXPECT_TRUE(SameBits(view.m_normal[0][0], Vec3{{0, 0, 1}}));
}

// The thread count never changes a bit, on success and on a failure in mid-picture.
TEST(ComputeTest, EveryThreadCountGivesTheSameBits) {
    const int width = 96, height = 72;
    const scene::Scene s = SmallScene(10, width, height, 3.0);
    const auto run = [&](int threads, bool failing) {
        RecordingWindow window;
        auto view = std::make_unique<CTevraView>(window, width, height);
        if (failing)
            LoadFailingSet(*view, FailingSet{40, 37});
        else
            LoadScene(*view, s);
        view->m_threadCount = threads;
        view->OnCompute();
        EXPECT_EQ(window.messages.size(), 1u);
        return std::pair{std::move(view), window.MessageTexts()};
    };
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing);
        const auto one = run(1, failing);
        for (const int threads : {2, 5, 8, 0}) {
            const auto many = run(threads, failing);
            EXPECT_TRUE(SameBits(one.first->m_normal, many.first->m_normal)) << threads;
            EXPECT_TRUE(SameBits(one.first->m_albedo, many.first->m_albedo)) << threads;
            // A report carries the times of its run; a failure message must be the same.
            if (failing) {
                EXPECT_EQ(one.second, many.second);
            }
        }
    }
}

}  // namespace
}  // namespace tevra
