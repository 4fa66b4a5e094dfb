// Iterate against its rules written out plainly: RefinementRun gives the literal rules' maps and
// changes bit for bit, whatever the candidate storage, the thread count and the weights.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "commands/iterate_command.h"
#include "estimation/estimation_fixture.h"
#include "reference/literal_iterate.h"
#include "refinement/refinement_run.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/same_bits.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

using testing::SameBits;

struct LiteralCase {
    std::string name;
    int lights;
    CandidateStore store;
    int threads;
    int albedoMedianWeight;
    double albedoMeanWeight;
    int normalMedianWeight;
    double normalMeanWeight;
};

// A generated scene with noise and highlights (so that medians meet ties, shadows and outliers)
// after Compute, with the refinement's maps started from its results.
std::unique_ptr<CTevraView> ComputedScene(testing::RecordingWindow& window, const LiteralCase& c) {
    // Odd sizes: the lanes of four columns leave a remainder.
    const scene::SceneOptions options{
        .width = 37, .height = 23, .lightCount = c.lights, .noiseSigma = 2.0, .highlights = true};
    auto view = std::make_unique<CTevraView>(window, options.width, options.height);
    testing::LoadScene(*view, scene::GenerateScene(options));
    view->OnCompute();
    view->m_albedoMedianWeight = c.albedoMedianWeight;
    view->m_albedoMeanWeight = c.albedoMeanWeight;
    view->m_normalMedianWeight = c.normalMedianWeight;
    view->m_normalMeanWeight = c.normalMeanWeight;
    view->m_normalNew = view->m_normal;
    view->m_albedoNew = view->m_albedo;
    return view;
}

// Names the case in the test output.
void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }

class IterateLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(IterateLiteralTest, AgreesBitForBitForSixIterations) {
    const LiteralCase& c = GetParam();
    testing::RecordingWindow fastWindow, plainWindow;
    auto fast = ComputedScene(fastWindow, c);
    auto plain = ComputedScene(plainWindow, c);
    RefinementRun run(InputSetOf(*fast), RefinementRuleOf(*fast), c.store, c.threads);
    ASSERT_EQ(run.GetStatus(), RefinementRun::Status::Ready);
    reference::LiteralIterate literal(*plain);
    for (int i = 0; i < 6; ++i) {
        const IterationChanges changes = run.Step(fast->m_albedoNew, fast->m_normalNew);
        double albedo = 0, normal = 0;
        literal.Step(albedo, normal);
        ASSERT_TRUE(SameBits(changes.albedo, albedo)) << "iteration " << i;
        ASSERT_TRUE(SameBits(changes.normal, normal)) << "iteration " << i;
        ASSERT_TRUE(testing::SameBits(fast->m_albedoNew, plain->m_albedoNew)) << "iteration " << i;
        ASSERT_TRUE(testing::SameBits(fast->m_normalNew, plain->m_normalNew)) << "iteration " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, IterateLiteralTest,
    ::testing::Values(
        LiteralCase{"ThreeLightsTableOneThread", 3, CandidateStore::Table, 1, 1, 1.0, 1, 1.0},
        LiteralCase{"FiveLightsOtherWeights", 5, CandidateStore::Automatic, 3, 2, 0.3, 1, 0.5},
        LiteralCase{"TenLightsRecomputed", 10, CandidateStore::Recompute, 4, 1, 1.0, 3, 2.0},
        LiteralCase{"NoNeighbourInTheMedians", 4, CandidateStore::Table, 2, 0, 1.0, 0, 0.0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tevra
