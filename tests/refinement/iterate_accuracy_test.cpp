// Iterate on generated scenes with known normals, started from Compute.
#include <gtest/gtest.h>

#include <cstdio>

#include "commands/iterate_command.h"
#include "evaluation/angular_error.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/scenes.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

struct Errors {
    AngularErrorStats compute, iterate;
    int iterations = -1;
};

// Mean angular errors (degrees, over the objects) of Compute and of a default Iterate.
Errors RefineScene(double noise, int lights, bool* computed) {
    const scene::SceneOptions options{
        .width = 96, .height = 72, .lightCount = lights, .seed = 11, .noiseSigma = noise};
    const scene::Scene s = scene::GenerateScene(options);
    testing::RecordingWindow window;
    CTevraView view(window, s.width, s.height);
    testing::LoadScene(view, s);
    Vec3Map truth;
    truth.Allocate(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) truth[x][y] = s.normals[y * s.width + x];

    Errors errors;
    view.OnCompute();
    *computed = view.m_modeReady[view.MODE_NORMAL] != 0;
    if (!*computed) return errors;
    errors.compute = SummariseErrors(AngularErrors(view.m_normal, truth, s.mask));
    const Outcome outcome = ComputeIterate(view, CandidateStore::Automatic);
    errors.iterate = SummariseErrors(AngularErrors(view.m_normalNew, truth, s.mask));
    errors.iterations = outcome.iterations;
    std::printf(
        "noise %.1f, %d lights: mean (median) error %.3f° (%.3f°) after Compute, "
        "%.3f° (%.3f°) after %d iterations\n",
        noise, lights, errors.compute.mean, errors.compute.median, errors.iterate.mean,
        errors.iterate.median, errors.iterations);
    return errors;
}

TEST(IterateAccuracyTest, NoiseFreeNormalsStayCloseToTheTruth) {
    for (int lights : {4, 6}) {
        bool computed = false;
        const Errors e = RefineScene(0.0, lights, &computed);
        ASSERT_TRUE(computed) << "Compute did not finish, " << lights << " lights";
        // The neighbour means round off the rims of the objects, which moves the mean more than
        // the median.
        EXPECT_LT(e.iterate.median, 1.0) << lights;
        EXPECT_LT(e.iterate.mean, 5.0) << lights;
        EXPECT_GT(e.iterations, 0);
    }
}

TEST(IterateAccuracyTest, RefinementLowersTheErrorOfNoisyScenes) {
    for (int lights : {4, 6}) {
        bool computed = false;
        const Errors e = RefineScene(6.0, lights, &computed);
        ASSERT_TRUE(computed) << "Compute did not finish, " << lights << " lights";
        EXPECT_LT(e.iterate.mean, e.compute.mean) << lights;
        EXPECT_LT(e.iterate.median, e.compute.median) << lights;
    }
}

}  // namespace
}  // namespace tevra
