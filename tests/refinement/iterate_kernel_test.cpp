// The Iterate kernel on plain inputs, with no workspace: what one iteration computes, the
// refusals that write nothing, the stop hook, and the same bits for any threads and storage.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "refinement/iterate.h"
#include "scene/scene_generator.h"
#include "support/same_bits.h"

namespace tevra {
namespace {

using testing::SameBits;

// A small input set held in plain vectors, and the maps of a run.
struct KernelScene {
    int width = 0;
    int height = 0;
    std::vector<Vec3> lights;
    std::vector<PixelMap8> images;
    Vec3Map albedoStart, normalStart, albedo, normal;

    KernelScene(int w, int h, std::vector<Vec3> l) : width(w), height(h), lights(std::move(l)) {
        images.resize(lights.size());
        for (PixelMap8& image : images) image.Allocate(w, h);
        for (Vec3Map* map : {&albedoStart, &normalStart, &albedo, &normal}) map->Allocate(w, h);
    }
    void Fill(Vec3Map& map, const Vec3& value) {
        std::fill(map.Data(), map.Data() + map.Size(), value);
    }
    InputSet Input() const {
        return InputSet{width, height, static_cast<int>(lights.size()), lights, images};
    }
    IterateMaps Maps() { return IterateMaps{&albedoStart, &normalStart, &albedo, &normal}; }
};

IterateSettings Settings(int iterations) {
    IterateSettings settings;
    settings.rule.epsilon = 1e-15;
    settings.rule.settings.m_iterations = iterations;
    settings.firstChange = 1e38;
    return settings;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const std::vector<Vec3> kLights = {{{0, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}, {{1, 1, 1}}};

// Facing the viewer, every light's cosine is 1, so the ratios are the pixel's values: ratios of
// exactly 1 and 255 are left out of the median, and with weight 0 the neighbours are too.
TEST(IterateKernelTest, OneIterationTakesTheMedianOfTheValidRatios) {
    KernelScene s(7, 6, kLights);
    s.Fill(s.albedoStart, Vec3{{50, 50, 50}});
    s.Fill(s.normalStart, Vec3{{0, 0, 1}});
    const int values[4] = {1, 255, 100, 200};
    for (int i = 0; i < 4; ++i) s.images[i][3][2][0] = static_cast<std::uint8_t>(values[i]);
    IterateSettings settings = Settings(1);
    settings.rule.settings.m_albedoMedianWeight = 0;
    settings.rule.settings.m_albedoMeanWeight = 0.0;

    std::vector<int> calls;
    IterateProgress progress;
    progress.started = [&] {
        calls.push_back(-1);
        EXPECT_TRUE(SameBits(s.albedo, s.albedoStart));  // the start values are in place
    };
    progress.stopBefore = [&](int iteration, const IterationChanges& previous) {
        calls.push_back(iteration);
        EXPECT_EQ(previous.albedo, 1e38);
        EXPECT_EQ(previous.normal, 1e38);
        return false;
    };
    const IterateOutcome outcome = RunIterate(s.Input(), settings, s.Maps(), progress);
    EXPECT_EQ(outcome.status, RefinementRun::Status::Ready);
    EXPECT_EQ(outcome.iterations, 1);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_FALSE(outcome.lonePixel);
    EXPECT_EQ(calls, (std::vector<int>{-1, 0}));
    EXPECT_EQ(s.albedo[3][2][0], 150.0);
    EXPECT_EQ(s.albedo[3][2][1], 50.0);  // no valid ratio: the neighbour mean
    EXPECT_EQ(s.normal[3][2][2], 1.0);
}

TEST(IterateKernelTest, ARefusedRunWritesNothingAndCallsNoHook) {
    struct Case {
        const char* name;
        std::vector<Vec3> lights;
        int pairs;
        int normalMedianWeight;
        RefinementRun::Status status;
    };
    const Case cases[] = {
        {"a degenerate triple",
         {{{0, 0, 1}}, {{0, 0, 1}}, {{1, 0, 1}}},
         3,
         1,
         RefinementRun::Status::BadLights},
        {"an infinite light",
         {{{0, 0, 1}}, {{kInfinity, 0, 1}}, {{0, 1, 1}}},
         3,
         1,
         RefinementRun::Status::BadLights},
        {"more pairs than slots", kLights, 5, 1, RefinementRun::Status::NoMemory},
        {"a sample beyond the scratch", kLights, 4, 1 << 30, RefinementRun::Status::NoMemory},
    };
    for (const Case& c : cases) {
        KernelScene s(5, 4, c.lights);
        s.Fill(s.albedo, Vec3{{7, 8, 9}});
        s.Fill(s.normal, Vec3{{0.6, 0, 0.8}});
        InputSet input = s.Input();
        input.pairs = c.pairs;
        IterateSettings settings = Settings(3);
        settings.rule.settings.m_normalMedianWeight = c.normalMedianWeight;
        int hooks = 0;
        IterateProgress progress;
        progress.started = [&] { ++hooks; };
        progress.stopBefore = [&](int, const IterationChanges&) { return ++hooks > 0; };
        const IterateOutcome outcome = RunIterate(input, settings, s.Maps(), progress);
        EXPECT_EQ(outcome.status, c.status) << c.name;
        EXPECT_EQ(outcome.iterations, 0) << c.name;
        EXPECT_EQ(hooks, 0) << c.name;
        EXPECT_EQ(s.albedo[2][1][0], 7.0) << c.name;
        EXPECT_EQ(s.normal[4][3][0], 0.6) << c.name;
    }
}

// What the stop hook saw before an iteration: its number, the changes and the albedo map.
struct HookCall {
    int iteration;
    IterationChanges previous;
    std::vector<double> albedo;
    bool operator==(const HookCall& o) const {
        return iteration == o.iteration &&
               std::memcmp(&previous, &o.previous, sizeof previous) == 0 &&
               std::memcmp(albedo.data(), o.albedo.data(), albedo.size() * sizeof(double)) == 0;
    }
};

struct GeneratedRun {
    Vec3Map albedo, normal;
    IterateOutcome outcome;
    std::vector<HookCall> hooks;
};

// A noisy generated scene of `width` × 17 pixels and five lights, refined for up to
// `iterations`; the hook asks to stop before iteration `stopAt`.
GeneratedRun RunGenerated(CandidateStore store, int threads, int stopAt, int sweepLevels = 0,
                          int iterations = 8, int width = 23) {
    const scene::SceneOptions options{
        .width = width, .height = 17, .lightCount = 5, .noiseSigma = 2.0};
    const scene::Scene g = scene::GenerateScene(options);
    KernelScene s(g.width, g.height, g.lights);
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * g.width + x;
            for (std::size_t i = 0; i < g.images.size(); ++i)
                for (int c = 0; c < 3; ++c) s.images[i][x][y][c] = g.images[i][at * 3 + c];
            s.albedoStart[x][y] = g.albedo[at];
            s.normalStart[x][y] = g.mask[at] ? g.normals[at] : Vec3{{0, 0, 1}};
        }
    IterateSettings settings = Settings(iterations);
    settings.rule.settings.m_albedoMedianWeight = 2;
    settings.rule.settings.m_normalMeanWeight = 0.5;
    settings.store = store;
    settings.threads = threads;
    settings.sweepLevels = sweepLevels;
    GeneratedRun run;
    IterateProgress progress;
    progress.stopBefore = [&](int iteration, const IterationChanges& previous) {
        const double* a = &s.albedo.Data()[0][0];
        run.hooks.push_back({iteration, previous, std::vector<double>(a, a + s.albedo.Size() * 3)});
        return iteration == stopAt;
    };
    run.outcome = RunIterate(s.Input(), settings, s.Maps(), progress);
    run.albedo = s.albedo;
    run.normal = s.normal;
    return run;
}

TEST(IterateKernelTest, SameBitsForAnyThreadsAndCandidateStorage) {
    const GeneratedRun reference = RunGenerated(CandidateStore::Table, 1, -1);
    ASSERT_EQ(reference.outcome.status, RefinementRun::Status::Ready);
    ASSERT_GT(reference.outcome.iterations, 1);
    for (auto [store, threads] : {std::pair{CandidateStore::Table, 6},
                                  {CandidateStore::Recompute, 1},
                                  {CandidateStore::Recompute, 4}}) {
        const GeneratedRun run = RunGenerated(store, threads, -1);
        EXPECT_EQ(run.outcome.iterations, reference.outcome.iterations) << threads;
        EXPECT_TRUE(SameBits(run.albedo, reference.albedo)) << threads;
        EXPECT_TRUE(SameBits(run.normal, reference.normal)) << threads;
    }
}

// A sweep runs several iterations in one pass; every stop (the iteration limit, the stop test,
// the hook) must still fall on the iteration it falls on when stepping, with the same maps seen
// by the hook and left at the end.
TEST(IterateKernelTest, SweptIterationsGiveTheSameBitsAndStopsAsSteps) {
    struct Case {
        const char* name;
        int levels, threads, stopAt, iterations, width;
    };
    const Case cases[] = {
        {"two per sweep, one thread", 2, 1, -1, 8, 23},
        {"three per sweep, limit inside a sweep", 3, 4, -1, 8, 23},
        {"four per sweep, all threads", 4, 0, -1, 8, 23},
        {"eight per sweep, hook stops inside a sweep", 8, 3, 5, 8, 23},
        {"hook stops after a sweep's first iteration", 4, 2, 1, 8, 23},
        {"stop test ends the run inside a sweep", 4, 5, -1, 200, 23},
        {"narrower than the sweep", 8, 2, -1, 200, 3},
        {"one column", 4, 3, -1, 200, 1},
    };
    for (const Case& c : cases) {
        const GeneratedRun reference =
            RunGenerated(CandidateStore::Table, 1, c.stopAt, 0, c.iterations, c.width);
        ASSERT_EQ(reference.outcome.status, RefinementRun::Status::Ready) << c.name;
        const GeneratedRun run = RunGenerated(CandidateStore::Swept, c.threads, c.stopAt, c.levels,
                                              c.iterations, c.width);
        EXPECT_EQ(run.outcome.iterations, reference.outcome.iterations) << c.name;
        EXPECT_EQ(run.outcome.stopped, reference.outcome.stopped) << c.name;
        EXPECT_EQ(run.outcome.lonePixel, reference.outcome.lonePixel) << c.name;
        EXPECT_TRUE(SameBits(run.albedo, reference.albedo)) << c.name;
        EXPECT_TRUE(SameBits(run.normal, reference.normal)) << c.name;
        EXPECT_TRUE(run.hooks == reference.hooks) << c.name;
        if (c.iterations == 200) {  // the stop test, not the limit, ended these
            EXPECT_LT(reference.outcome.iterations, 200) << c.name;
        }
    }
}

TEST(IterateKernelTest, AStopKeepsTheIterationsDone) {
    const GeneratedRun stopped = RunGenerated(CandidateStore::Automatic, 3, 1);
    EXPECT_TRUE(stopped.outcome.stopped);
    EXPECT_EQ(stopped.outcome.iterations, 1);
    const GeneratedRun twice = RunGenerated(CandidateStore::Automatic, 3, 2);
    EXPECT_EQ(twice.outcome.iterations, 2);
    EXPECT_FALSE(SameBits(stopped.albedo, twice.albedo));
}

}  // namespace
}  // namespace tevra
