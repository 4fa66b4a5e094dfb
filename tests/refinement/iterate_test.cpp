#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commands/iterate_command.h"
#include "io/formats/light_file.h"
#include "refinement/estimate_median.h"
#include "refinement/normal_rule.h"
#include "scene/scene_generator.h"
#include "support/recording_window.h"
#include "support/same_bits.h"
#include "support/scenes.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

using testing::LoadScene;
using testing::RecordingWindow;
using testing::SameBits;
using testing::StartFromTruth;

constexpr int kW = 16;
constexpr int kH = 12;
const char* const kIterationLine = "反復回数: ";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void FillMap(Vec3Map& map, const Vec3& value) {
    for (std::size_t i = 0; i < map.Size(); ++i) map.Data()[i] = value;
}

// Lights whose z is 1: with the normal (0, 0, 1) every cosine term is exactly 1, so the per-light
// ratios are the image values themselves. No three of them are coplanar.
const Vec3 kUnitZLights[4] = {{{0, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}, {{1, 1, 1}}};

// A workspace as Open and Compute leave it: n pairs of black images, the given lights, every
// normal (0, 0, 1) and every albedo `albedo`.
void PrepareFlat(CTevraView& view, int pairs, const Vec3* lights, double albedo) {
    view.m_pairCount = pairs;
    for (int s = 0; s < pairs; ++s) view.m_lights[s] = lights[s];
    FillMap(view.m_normal, Vec3{{0, 0, 1}});
    FillMap(view.m_albedo, Vec3{{albedo, albedo, albedo}});
    for (int id : {view.MODE_SHADING, view.MODE_ALBEDO, view.MODE_ZENITH, view.MODE_AZIMUTH,
                   view.MODE_NEEDLE, view.MODE_NORMAL})
        view.m_modeReady[id] = 1;
}

// What a refused run must leave alone.
struct Snapshot {
    Vec3Map albedoNew, normalNew;
    std::vector<std::uint8_t> ready, bits;
    int displayMode;
    std::size_t radios, invalidations, progress;
    Snapshot(const CTevraView& v, const RecordingWindow& w)
        : albedoNew(v.m_albedoNew),
          normalNew(v.m_normalNew),
          ready(v.m_modeReady),
          bits(v.m_displayBits),
          displayMode(v.m_displayMode),
          radios(w.radioPositions.size()),
          invalidations(w.invalidations.size()),
          progress(w.progress.size()) {}
    void ExpectUnchanged(const CTevraView& v, const RecordingWindow& w) const {
        EXPECT_TRUE(SameBits(albedoNew, v.m_albedoNew));
        EXPECT_TRUE(SameBits(normalNew, v.m_normalNew));
        EXPECT_EQ(ready, v.m_modeReady);
        EXPECT_EQ(bits, v.m_displayBits);
        EXPECT_EQ(displayMode, v.m_displayMode);
        EXPECT_EQ(radios, w.radioPositions.size());
        EXPECT_EQ(invalidations, w.invalidations.size());
        EXPECT_EQ(progress, w.progress.size());
        EXPECT_EQ(w.waitDepth, 0);
    }
};

void Prefill(CTevraView& view) {
    FillMap(view.m_albedoNew, Vec3{{7, 8, 9}});
    FillMap(view.m_normalNew, Vec3{{0.6, 0, 0.8}});
}

TEST(IterateTest, DoesNothingBeforeOpenAndCompute) {
    for (int missing : {0, 1, 20}) {
        RecordingWindow window;
        CTevraView view(window, kW, kH);
        PrepareFlat(view, 4, kUnitZLights, 100);
        view.m_modeReady[missing] = 0;
        Prefill(view);
        const Snapshot before(view, window);
        view.OnComputeIterate();
        before.ExpectUnchanged(view, window);
        EXPECT_TRUE(window.messages.empty()) << missing;
    }
}

TEST(IterateTest, ZeroIterationsCopiesTheComputeResults) {
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    PrepareFlat(view, 4, kUnitZLights, 100);
    view.m_albedo[3][4] = Vec3{{12, 34, 56}};
    view.m_normal[3][4] = Vec3{{0.6, 0, 0.8}};
    Prefill(view);
    view.m_iterations = 0;
    view.OnComputeIterate();
    EXPECT_TRUE(SameBits(view.m_albedoNew, view.m_albedo));
    EXPECT_TRUE(SameBits(view.m_normalNew, view.m_normal));
    for (int id : {5, 6, 7, 8, 21, 9}) EXPECT_EQ(view.m_modeReady[id], 1) << id;
    EXPECT_EQ(view.m_displayMode, view.MODE_ALBEDO_NEW);
    EXPECT_EQ(window.radioPositions.back(), 5);
    EXPECT_EQ(window.invalidations, std::vector<bool>{true});
    EXPECT_TRUE(window.progress.empty());
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].kind, MessageKind::Report);
    EXPECT_TRUE(EndsWith(window.messages[0].text, std::string(kIterationLine) + "0 \n"));
    EXPECT_EQ(window.waitDepth, 0);
}

// Through Compute on a generated scene: no iteration leaves exactly Compute's maps, and the
// report is Compute's report with the iteration line.
TEST(IterateTest, ZeroIterationsAfterComputeShowsItsReport) {
    const scene::SceneOptions options{.width = kW, .height = kH, .noiseSigma = 2.0};
    const scene::Scene s = scene::GenerateScene(options);
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    LoadScene(view, s);
    view.OnCompute();
    view.m_iterations = 0;
    view.OnComputeIterate();
    EXPECT_TRUE(SameBits(view.m_albedoNew, view.m_albedo));
    EXPECT_TRUE(SameBits(view.m_normalNew, view.m_normal));
    ASSERT_EQ(window.messages.size(), 2u);
    const std::string& report = window.messages[1].text;
    EXPECT_EQ(report.rfind("計算が終了しました\n\n開始時刻: ", 0), 0u) << report;
    EXPECT_TRUE(EndsWith(report, "［ミリ秒］\n反復回数: 0 \n")) << report;
}

TEST(IterateTest, DegenerateTripleAnywhereIsRefusedBeforeAnythingChanges) {
    // Lights 1 and 3 are equal: the median triple of Compute may avoid them, Iterate cannot.
    const Vec3 lights[5] = {{{0, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}, {{1, 0, 1}}, {{1, 1, 1}}};
    for (CandidateStore store : {CandidateStore::Table, CandidateStore::Recompute}) {
        RecordingWindow window;
        CTevraView view(window, kW, kH);
        PrepareFlat(view, 5, lights, 100);
        Prefill(view);
        const Snapshot before(view, window);
        ComputeIterate(view, store);
        before.ExpectUnchanged(view, window);
        EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{Tr(kMessageBadLights)});
    }
}

// Through Compute: light 3 repeats light 0, but its image is always the brightest, so the median
// triple of Compute never uses it and Compute succeeds; Iterate solves every triple and refuses.
TEST(IterateTest, RepeatedLightIsRefusedAlthoughComputeSucceeded) {
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    view.m_pairCount = 4;
    const int values[4] = {50, 60, 70, 255};
    for (int s = 0; s < 4; ++s) {
        view.m_lights[s] = kUnitZLights[s == 3 ? 0 : s];
        for (int x = 0; x < kW; ++x)
            for (int y = 0; y < kH; ++y)
                for (int c = 0; c < 3; ++c)
                    view.m_images[s][x][y][c] = static_cast<std::uint8_t>(values[s] - c - x);
    }
    view.m_modeReady[view.MODE_SHADING] = 1;
    view.OnCompute();
    ASSERT_EQ(view.m_modeReady[view.MODE_NORMAL], 1);
    ASSERT_EQ(window.messages.size(), 1u);
    Prefill(view);
    const Snapshot before(view, window);
    view.OnComputeIterate();
    before.ExpectUnchanged(view, window);
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[1].text, Tr(kMessageBadLights));
    EXPECT_EQ(window.messages[1].kind, MessageKind::Error);
}

// A light file reading "nan", "inf" or "1e400" gives a determinant that is not finite: a NaN is
// never below the tolerance, yet the triple is as degenerate as a zero one. In a light Compute
// chooses, Compute refuses; in the one it never chooses (the brightest image), Compute succeeds
// and Iterate refuses before anything changes.
TEST(IterateTest, LightsThatAreNotNumbersAreDegenerateInComputeAndIterate) {
    const int values[4] = {50, 60, 70, 255};
    for (const char* text : {"nan", "-nan", "inf", "-inf", "1e400"}) {
        for (const int slot : {0, 3}) {
            SCOPED_TRACE(std::string(text) + " in light " + std::to_string(slot));
            RecordingWindow window;
            CTevraView view(window, kW, kH);
            view.m_pairCount = 4;
            for (int s = 0; s < 4; ++s) {
                view.m_lights[s] = kUnitZLights[s];
                for (int x = 0; x < kW; ++x)
                    for (int y = 0; y < kH; ++y)
                        for (int c = 0; c < 3; ++c)
                            view.m_images[s][x][y][c] =
                                static_cast<std::uint8_t>(values[s] - c - x);
            }
            view.m_lights[slot][0] = ParseLightNumber(text);
            ASSERT_FALSE(std::isfinite(view.m_lights[slot][0]));
            view.m_modeReady[view.MODE_SHADING] = 1;
            view.OnCompute();
            if (slot == 0) {
                EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{Tr(kMessageBadLights)});
                EXPECT_EQ(view.m_modeReady[view.MODE_NORMAL], 0);
                continue;
            }
            ASSERT_EQ(view.m_modeReady[view.MODE_NORMAL], 1);
            ASSERT_EQ(window.messages.size(), 1u);
            Prefill(view);
            const Snapshot before(view, window);
            view.OnComputeIterate();
            before.ExpectUnchanged(view, window);
            ASSERT_EQ(window.messages.size(), 2u);
            EXPECT_EQ(window.messages[1].text, Tr(kMessageBadLights));
        }
    }
}

TEST(IterateTest, ScratchThatCannotBeObtainedIsRefusedBeforeAnythingChanges) {
    // Four times the weight overflows int for the larger settings; all of them are sized in 64
    // bits and end in the memory message.
    for (int weight : {100000000, 536870912, 2147483647}) {
        for (bool albedo : {true, false}) {
            RecordingWindow window;
            CTevraView view(window, kW, kH);
            PrepareFlat(view, 4, kUnitZLights, 100);
            (albedo ? view.m_albedoMedianWeight : view.m_normalMedianWeight) = weight;
            Prefill(view);
            const Snapshot before(view, window);
            view.OnComputeIterate();
            before.ExpectUnchanged(view, window);
            EXPECT_EQ(window.MessageTexts(), std::vector<std::string>{Tr(kMessageNoMemory)})
                << weight << " " << albedo;
        }
    }
}

TEST(IterateTest, NormalsKeepFacingTheViewer) {
    const Vec3 current{{0.1, 0.2, 0.9}};
    const double r = std::sqrt(1.0001);
    struct Case {
        const char* name;
        double v[3];
        Vec3 expected;
    };
    const Case cases[] = {
        {"upward blend is normalised", {0, 3, 4}, {{0, 0.6, 0.8}}},
        {"z exactly 0.01 is kept",
         {0, std::sqrt(1 - 0.0001), 0.01},
         {{0, std::sqrt(1 - 0.0001), 0.01}}},
        {"below the horizon", {0.48, 0.64, -0.6}, {{0.6 / r, 0.8 / r, 0.01 / r}}},
        {"scaled below the horizon", {4.8, 6.4, -6}, {{0.6 / r, 0.8 / r, 0.01 / r}}},
        {"straight down", {0, 0, -2}, {{0, 0, 1}}},
        {"no blend keeps the current normal", {0, 0, 1e-16}, current},
        {"zero blend keeps the current normal", {0, 0, 0}, current},
    };
    for (const Case& c : cases) {
        const Vec3 n = FinishNormal(c.v, current, 1e-15);
        for (int q = 0; q < 3; ++q) EXPECT_NEAR(n[q], c.expected[q], 1e-15) << c.name << " " << q;
    }
}

TEST(IterateTest, StopRules) {
    const double huge = 1e38, eps = 1e-15, inf = INFINITY;
    struct Case {
        const char* name;
        IterationChanges now, previous;
        bool stop;
    };
    const Case cases[] = {
        {"first iteration changes", {5, 1}, {huge, huge}, false},
        {"no albedo change", {1e-16, 1}, {huge, huge}, true},
        {"previous albedo change vanished", {3, 1}, {1e-16, 1}, true},
        {"both stall", {0.995, 0.995}, {1, 1}, true},
        {"ratio exactly 0.99 does not stall", {0.99, 0.995}, {1, 1}, false},
        {"only the albedo stalls", {0.995, 0.5}, {1, 1}, false},
        {"only the normal stalls", {0.5, 0.995}, {1, 1}, false},
        {"zero previous normal change, positive now: infinite ratio", {1, 0.25}, {1, 0}, true},
        {"zero previous and present normal change: no number", {1, 0}, {1, 0}, false},
        {"growing changes", {2, 2}, {1, 1}, true},
        {"infinite previous", {2, 2}, {inf, inf}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShouldStop(c.now, c.previous, eps), c.stop) << c.name;
}

// One iteration at pixel (5, 5) with the unit-z lights: the ratios are the image values.
struct OneIteration {
    RecordingWindow window;
    CTevraView view{window, kW, kH};
    OneIteration() {
        PrepareFlat(view, 4, kUnitZLights, 50);
        view.m_iterations = 1;
    }
    void SetPixel(int x, int y, int channel, const int (&values)[4]) {
        for (int s = 0; s < 4; ++s)
            view.m_images[s][x][y][channel] = static_cast<std::uint8_t>(values[s]);
    }
};

TEST(IterateTest, RatiosOfExactlyOneOr255AreLeftOut) {
    OneIteration run;
    run.view.m_albedoMedianWeight = 0;
    run.view.m_albedoMeanWeight = 0.0;
    run.SetPixel(5, 5, 0, {1, 255, 100, 200});
    run.SetPixel(5, 5, 1, {2, 254, 100, 200});
    run.SetPixel(5, 5, 2, {100, 0, 200, 180});
    run.view.OnComputeIterate();
    const double inside[] = {2, 254, 100, 200};
    const double last[] = {100, 200, 180};
    EXPECT_EQ(run.view.m_albedoNew[5][5][0], 150.0);
    EXPECT_EQ(run.view.m_albedoNew[5][5][1], EstimateMedian(inside, 4, 0, 256));
    EXPECT_EQ(run.view.m_albedoNew[5][5][2], EstimateMedian(last, 3, 0, 256));
}

TEST(IterateTest, EmptyAlbedoSampleGivesTheClampedNeighbourMean) {
    OneIteration run;
    run.view.m_albedoMedianWeight = 0;
    run.view.m_albedoMeanWeight = 3.0;
    // Black images: no valid ratio anywhere. Channel 0 of the neighbours of (5, 5) is too
    // bright, channel 1 of the neighbours of (9, 7) too dark; channel 2 stays 50.
    for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) run.view.m_albedo[x][y][0] = 300;
    for (auto [x, y] : {std::pair{8, 7}, {10, 7}, {9, 6}, {9, 8}})
        run.view.m_albedo[x][y][1] = 0.25;
    run.view.OnComputeIterate();
    EXPECT_EQ(run.view.m_albedoNew[5][5][0], 255.0);
    EXPECT_EQ(run.view.m_albedoNew[9][7][1], 1.0);
    EXPECT_EQ(run.view.m_albedoNew[9][7][2], 50.0);
}

TEST(IterateTest, AnIterationThatChangesNothingStopsAndIsCounted) {
    RecordingWindow window;
    CTevraView view(window, kW, kH);
    PrepareFlat(view, 4, kUnitZLights, 100);
    const Outcome outcome = ComputeIterate(view, CandidateStore::Automatic);
    EXPECT_EQ(window.progress.size(), 1u);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(outcome.iterations, 1);
    EXPECT_EQ(outcome.report, window.messages[0].text);
    EXPECT_TRUE(EndsWith(outcome.report, std::string(kIterationLine) + "1 \n"));
    EXPECT_TRUE(SameBits(view.m_albedoNew, view.m_albedo));
    EXPECT_TRUE(SameBits(view.m_normalNew, view.m_normal));
}

scene::Scene SmallScene(int lights, double noise, bool highlights, int width = 40,
                        int height = 30) {
    const scene::SceneOptions options{.width = width,
                                      .height = height,
                                      .lightCount = lights,
                                      .seed = 7,
                                      .noiseSigma = noise,
                                      .highlights = highlights};
    return scene::GenerateScene(options);
}

TEST(IterateTest, ProgressLinesReportTheIterationBefore) {
    const scene::Scene s = SmallScene(4, 3.0, false);
    RecordingWindow window;
    CTevraView view(window, s.width, s.height);
    LoadScene(view, s);
    StartFromTruth(view, s);
    view.m_iterations = 3;
    view.OnComputeIterate();
    ASSERT_EQ(window.progress.size(), 3u);
    EXPECT_EQ(window.progress[0].line,
              "ループ0 アルベドの更新99999999999999997748809823456034029568.000000 "
              "法線の更新99999999999999997748809823456034029568.000000");
    EXPECT_EQ(window.progress[0].albedoChange, 1e38);
    for (int i = 1; i < 3; ++i) {
        const auto& p = window.progress[i];
        EXPECT_EQ(p.iteration, i);
        EXPECT_EQ(p.line, FormatProgressLine(i, p.albedoChange, p.normalChange));
        EXPECT_GT(p.albedoChange, 0.0);
        EXPECT_LT(p.albedoChange, 1e38);
    }
    EXPECT_EQ(FormatProgressLine(12, 0.5, 1.0 / 3),
              "ループ12 アルベドの更新0.500000 法線の更新0.333333");
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_TRUE(EndsWith(window.messages[0].text, std::string(kIterationLine) + "3 \n"));
    EXPECT_EQ(view.m_displayMode, view.MODE_ALBEDO_NEW);
}

// Every run starts again from Compute's results.
TEST(IterateTest, RunsAreRepeatable) {
    const scene::Scene s = SmallScene(5, 4.0, true);
    RecordingWindow window;
    CTevraView view(window, s.width, s.height);
    LoadScene(view, s);
    StartFromTruth(view, s);
    view.m_iterations = 4;
    view.OnComputeIterate();
    const Vec3Map albedo = view.m_albedoNew, normal = view.m_normalNew;
    view.OnComputeIterate();
    EXPECT_TRUE(SameBits(albedo, view.m_albedoNew));
    EXPECT_TRUE(SameBits(normal, view.m_normalNew));
}

// Fewer than three pairs (an earlier Compute's flags still set): no candidates, the normal
// samples hold neighbours only; a 1 × 1 workspace has no neighbours at all.
TEST(IterateTest, RunsWithoutCandidatesOrNeighbours) {
    {
        RecordingWindow window;
        CTevraView view(window, kW, kH);
        PrepareFlat(view, 2, kUnitZLights, 100);
        view.m_normal[4][4] = Vec3{{0.6, 0, 0.8}};
        view.m_iterations = 5;
        view.OnComputeIterate();
        ASSERT_EQ(window.messages.size(), 1u);
        EXPECT_EQ(window.messages[0].kind, MessageKind::Report);
        EXPECT_GT(view.m_normalNew[4][4][2], 0.8);  // pulled towards its neighbours
    }
    {
        RecordingWindow window;
        CTevraView view(window, 1, 1);
        PrepareFlat(view, 3, kUnitZLights, 100);
        view.m_iterations = 5;
        view.OnComputeIterate();
        EXPECT_EQ(window.MessageTexts().front(), Tr(kMessageBug));
        EXPECT_EQ(window.messages.back().kind, MessageKind::Report);
    }
}

struct RunResult {
    Vec3Map albedo, normal;
    std::vector<std::string> lines;
    std::string report;
};

RunResult RunScene(const scene::Scene& s, CandidateStore store, int threads, int iterations) {
    RecordingWindow window;
    CTevraView view(window, s.width, s.height);
    LoadScene(view, s);
    StartFromTruth(view, s);
    view.m_threadCount = threads;
    view.m_iterations = iterations;
    view.m_albedoMedianWeight = 2;
    view.m_normalMeanWeight = 0.5;
    ComputeIterate(view, store);
    RunResult r{view.m_albedoNew, view.m_normalNew, {}, {}};
    for (const auto& p : window.progress) r.lines.push_back(p.line);
    const std::string& report = window.messages.back().text;
    r.report = report.substr(report.rfind(kIterationLine));  // the times differ from run to run
    return r;
}

TEST(IterateTest, BitIdenticalForEveryThreadCountAndCandidateStore) {
    // Odd sizes, so that no thread count divides the columns.
    const scene::Scene s = SmallScene(5, 4.0, true, 37, 23);
    const RunResult reference = RunScene(s, CandidateStore::Table, 1, 12);
    ASSERT_EQ(reference.lines.size(), 12u);
    for (auto [store, threads] : {std::pair{CandidateStore::Table, 7},
                                  {CandidateStore::Table, 0},
                                  {CandidateStore::Recompute, 1},
                                  {CandidateStore::Recompute, 5},
                                  {CandidateStore::Automatic, 3}}) {
        const RunResult r = RunScene(s, store, threads, 12);
        EXPECT_TRUE(SameBits(reference.albedo, r.albedo)) << threads;
        EXPECT_TRUE(SameBits(reference.normal, r.normal)) << threads;
        EXPECT_EQ(reference.lines, r.lines) << threads;
        EXPECT_EQ(reference.report, r.report) << threads;
    }
}

}  // namespace
}  // namespace tevra
