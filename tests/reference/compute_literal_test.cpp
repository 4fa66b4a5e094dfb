// Compute against its rules written out plainly: the command's maps are the literal per-pixel
// solve's bit for bit, whatever the thread count, also when the run stops at a failing pixel.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "estimation/estimation_fixture.h"
#include "reference/literal_compute.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

struct ComputeCase {
    std::string name;
    int lights;
    int threads;  // 0: one per processor
    double noise;
    int twinOf = -1;  // ≥ 0: the last light becomes a copy of this one, so some triples fail
};

// Names the case in the test output.
void PrintTo(const ComputeCase& c, std::ostream* os) { *os << c.name; }

// A generated scene with odd sizes (the pixels of a column fill no whole batch); with noise
// and highlights the sort meets ties, dark channels and outliers.
void LoadCase(CTevraView& view, const ComputeCase& c) {
    const scene::SceneOptions options{.width = 37,
                                      .height = 23,
                                      .lightCount = c.lights,
                                      .noiseSigma = c.noise,
                                      .highlights = c.noise > 0};
    testing::LoadScene(view, scene::GenerateScene(options));
    if (c.twinOf >= 0) view.m_lights[c.lights - 1] = view.m_lights[c.twinOf];
    view.m_threadCount = c.threads;
}

// Pixels that hold something else than what a pixel the command never reached holds.
int WrittenPixels(const Vec3Map& normal, const Vec3Map& albedo) {
    int written = 0;
    for (int x = 0; x < normal.Columns(); ++x)
        for (int y = 0; y < normal.Rows(); ++y)
            if (!testing::SameBits(normal[x][y], Vec3{{0, 0, 1}}) ||
                !testing::SameBits(albedo[x][y], Vec3{}))
                ++written;
    return written;
}

class ComputeLiteralTest : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(ComputeLiteralTest, AgreesBitForBit) {
    const ComputeCase& c = GetParam();
    testing::RecordingWindow window;
    CTevraView view(window, 37, 23);
    LoadCase(view, c);
    Vec3Map normal, albedo;
    const reference::LiteralOutcome expected = reference::LiteralCompute(view, normal, albedo);
    view.OnCompute();

    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].kind, expected == reference::LiteralOutcome::Done
                                           ? MessageKind::Report
                                           : MessageKind::Error);
    EXPECT_TRUE(testing::SameBits(view.m_normal, normal));
    EXPECT_TRUE(testing::SameBits(view.m_albedo, albedo));
    if (c.twinOf >= 0) {
        // The case must stop partway, or it shows nothing about where the maps end.
        EXPECT_EQ(expected, reference::LiteralOutcome::DegenerateLights);
        const int written = WrittenPixels(normal, albedo);
        EXPECT_GT(written, 0);
        EXPECT_LT(written, 37 * 23);
    } else {
        EXPECT_EQ(expected, reference::LiteralOutcome::Done);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ComputeLiteralTest,
                         ::testing::Values(ComputeCase{"ThreeLightsOneThread", 3, 1, 2.0},
                                           ComputeCase{"FourLightsThreeThreads", 4, 3, 2.0},
                                           ComputeCase{"SevenLightsEveryProcessor", 7, 0, 2.0},
                                           ComputeCase{"TenLightsOneThread", 10, 1, 2.0},
                                           ComputeCase{"TenLightsFourThreads", 10, 4, 2.0},
                                           ComputeCase{"TwinLightsOneThread", 4, 1, 0.0, 2},
                                           ComputeCase{"TwinLightsFiveThreads", 4, 5, 0.0, 2}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tevra
