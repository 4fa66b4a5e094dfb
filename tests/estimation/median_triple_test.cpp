// One pixel through the median-triple kernel: physics, the choice of the triple, edge cases,
// and agreement with a literal step-by-step solve.
#include "estimation/median_triple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "basics/simd_level.h"
#include "estimation_fixture.h"
#include "reference/literal_compute.h"

namespace tevra {
namespace {

using testing::SameBits;

PixelTriple Grey(int v) {
    const auto b = static_cast<std::uint8_t>(v);
    return PixelTriple{{b, b, b}};
}

PixelTriple Rgb(int r, int g, int b) {
    return PixelTriple{
        {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)}};
}

// One pixel's measurements with their lights, ready to be estimated.
struct OnePixel {
    std::vector<Vec3> lights;
    std::vector<PixelTriple> samples;
    TripleInverseTable table;
    MedianTripleSetup setup;
    Vec3 normal;
    Vec3 albedo;

    OnePixel(std::vector<Vec3> l, std::vector<PixelTriple> s)
        : lights(std::move(l)), samples(std::move(s)) {
        const int n = static_cast<int>(samples.size());
        table.Build(lights.data(), n, 1e-15);
        setup.n = n;
        setup.first = MedianTripleFirst(n);
        setup.epsilon = 1e-15;
        setup.lights = lights.data();
        setup.inverses = &table;
    }
    PixelOutcome Run() { return EstimateMedianTriple(samples.data(), setup, normal, albedo); }
    std::vector<int> Chosen() {
        int j[3] = {-1, -1, -1};
        if (SelectMedianTriple(samples.data(), setup, j) != PixelOutcome::Done) return {};
        return {j[0], j[1], j[2]};
    }
};

TEST(MedianTripleTest, FirstSortedPositionFollowsTheCount) {
    const int expected[] = {0, 0, 0, 0, 1, 1, 2, 2};  // n = 3 .. 10
    for (int n = 3; n <= 10; ++n) EXPECT_EQ(MedianTripleFirst(n), expected[n - 3]) << n;
    EXPECT_EQ(MedianTripleFirst(0), 0);
}

// Lights (1, 0, 2), (−1, 0, 2), (0, 1, 2) and the normal (2, 3, 6) / 7 give n · l = 2, 10 / 7
// and 15 / 7; albedos 70, 35 and 14 make every intensity an integer.
TEST(MedianTripleTest, ExactLambertianPixelRecoversNormalAndAlbedo) {
    OnePixel p({Vec3{{1, 0, 2}}, Vec3{{-1, 0, 2}}, Vec3{{0, 1, 2}}},
               {Rgb(140, 70, 28), Rgb(100, 50, 20), Rgb(150, 75, 30)});
    ASSERT_EQ(p.Run(), PixelOutcome::Done);
    const double truth[3] = {2.0 / 7.0, 3.0 / 7.0, 6.0 / 7.0};
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(p.normal[r], truth[r], 1e-9);
    EXPECT_EQ(p.albedo[0], 70.0);
    EXPECT_EQ(p.albedo[1], 35.0);
    EXPECT_EQ(p.albedo[2], 14.0);
}

// The same with a normal along z, where every step is exact in binary.
TEST(MedianTripleTest, AxisNormalIsExact) {
    OnePixel p({Vec3{{1, 0, 2}}, Vec3{{-1, 0, 2}}, Vec3{{0, 1, 2}}, Vec3{{0, -1, 2}}},
               {Grey(200), Grey(200), Grey(200), Grey(201)});
    ASSERT_EQ(p.Run(), PixelOutcome::Done);
    EXPECT_TRUE(SameBits(p.normal, Vec3{{0, 0, 1}}));
    EXPECT_TRUE(SameBits(p.albedo, Vec3{{100, 100, 100}}));
}

// Ten images with grey levels in a known order: the sorted positions 2, 3, 4 hold images 3, 8
// and 5. Only these three have usable lights; any other image shares the light (0, 0, 1), so a
// triple with two of them is degenerate and one with one of them gives another normal.
TEST(MedianTripleTest, TenImagesUseTheThirdToFifthDarkest) {
    const int levels[10] = {90, 10, 70, 30, 100, 50, 20, 80, 40, 60};
    std::vector<Vec3> lights(10, Vec3{{0, 0, 1}});
    lights[3] = Vec3{{1, 0, 3}};
    lights[8] = Vec3{{0, 1, 4}};
    lights[5] = Vec3{{-1, -1, 5}};
    std::vector<PixelTriple> samples;
    for (const int v : levels) samples.push_back(Grey(v));
    OnePixel p(lights, samples);
    EXPECT_EQ(p.Chosen(), (std::vector<int>{3, 8, 5}));
    ASSERT_EQ(p.Run(), PixelOutcome::Done);  // 30, 40, 50 = 10 · (n · l) with n = (0, 0, 1)
    EXPECT_TRUE(SameBits(p.normal, Vec3{{0, 0, 1}}));
    EXPECT_TRUE(SameBits(p.albedo, Vec3{{10, 10, 10}}));
}

// Four lights that solve well in any triple.
std::vector<Vec3> FourLights() {
    return {Vec3{{1, 0, 2}}, Vec3{{-1, 0, 2}}, Vec3{{0, 1, 2}}, Vec3{{0, -1, 2}}};
}

struct EdgeCase {
    const char* name;
    std::vector<Vec3> lights;
    std::vector<PixelTriple> samples;
    PixelOutcome outcome;
    std::vector<int> chosen;  // empty: not checked
    Vec3 normal;              // checked within 1e-12 when the outcome is Done
    Vec3 albedo;              // checked within 1e-12; 0 exactly
};

TEST(MedianTripleTest, EdgeCases) {
    const double s = 1.0 / std::sqrt(2.0);
    const std::vector<EdgeCase> cases = {
        {"equal keys go to the lower images",
         FourLights(),
         {Grey(120), Grey(120), Grey(120), Grey(120)},
         PixelOutcome::Done,
         {0, 1, 2},
         Vec3{{0, 0, 1}},
         Vec3{{60, 60, 60}}},
        {"equal keys keep image order inside the sort",
         FourLights(),
         {Rgb(5, 0, 0), Rgb(3, 4, 0), Rgb(0, 0, 9), Rgb(0, 5, 0)},
         PixelOutcome::Done,
         {0, 1, 3},
         Vec3{},
         Vec3{}},
        {"all zero keeps the start values",
         FourLights(),
         {Grey(0), Grey(0), Grey(0), Grey(0)},
         PixelOutcome::Done,
         {0, 1, 2},
         Vec3{{0, 0, 1}},
         Vec3{{0, 0, 0}}},
        {"a dark channel adds nothing and keeps 0",
         FourLights(),
         {Rgb(80, 40, 0), Rgb(80, 40, 0), Rgb(80, 40, 0), Rgb(90, 90, 90)},
         PixelOutcome::Done,
         {0, 1, 2},
         Vec3{{0, 0, 1}},
         Vec3{{40, 20, 0}}},
        {"an albedo of 0.4 becomes 1",
         {Vec3{{1, 0, 5}}, Vec3{{0, 1, 5}}, Vec3{{-1, -1, 5}}},
         {Grey(2), Grey(2), Grey(2)},
         PixelOutcome::Done,
         {0, 1, 2},
         Vec3{{0, 0, 1}},
         Vec3{{1, 1, 1}}},
        {"an albedo of 300 becomes 255",
         {Vec3{{1, 0, 0.5}}, Vec3{{0, 1, 0.5}}, Vec3{{-1, -1, 0.5}}},
         {Grey(150), Grey(150), Grey(150)},
         PixelOutcome::Done,
         {0, 1, 2},
         Vec3{{0, 0, 1}},
         Vec3{{255, 255, 255}}},
        {"a tilted normal from one channel",
         {Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}, Vec3{{0, 1, 1}}},
         {Rgb(100, 0, 0), Rgb(200, 0, 0), Rgb(100, 0, 0)},
         PixelOutcome::Done,
         {0, 2, 1},
         Vec3{{s, 0, s}},
         Vec3{{100 / s, 0, 0}}},
        {"two identical chosen lights",
         {Vec3{{0, 0, 1}}, Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}, Vec3{{0, 1, 1}}},
         {Grey(10), Grey(20), Grey(30), Grey(40)},
         PixelOutcome::DegenerateLights,
         {0, 1, 2},
         Vec3{},
         Vec3{}},
        {"identical lights left out are harmless",
         {Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}, Vec3{{0, 1, 1}}, Vec3{{0, 1, 1}}},
         {Grey(10), Grey(20), Grey(30), Grey(40)},
         PixelOutcome::Done,
         {0, 1, 2},
         Vec3{},
         Vec3{}},
        {"two pairs cannot form a triple",
         {Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}}},
         {Grey(10), Grey(20)},
         PixelOutcome::SortFault,
         {},
         Vec3{},
         Vec3{}},
        {"no pairs at all", {}, {}, PixelOutcome::SortFault, {}, Vec3{}, Vec3{}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OnePixel p(c.lights, c.samples);
        p.normal = Vec3{{7, 7, 7}};
        p.albedo = Vec3{{7, 7, 7}};
        EXPECT_EQ(p.Run(), c.outcome);
        if (!c.chosen.empty()) {
            EXPECT_EQ(p.Chosen(), c.chosen);
        }
        if (c.outcome != PixelOutcome::Done) {
            // A failing pixel is left for the command to reset.
            EXPECT_TRUE(SameBits(p.normal, Vec3{{7, 7, 7}}));
            continue;
        }
        const bool checkValues = c.normal[0] != 0.0 || c.normal[1] != 0.0 || c.normal[2] != 0.0;
        if (!checkValues) continue;
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(p.normal[r], c.normal[r], 1e-12) << r;
            if (c.albedo[r] == 0.0)
                EXPECT_TRUE(p.albedo[r] == 0.0 && !std::signbit(p.albedo[r])) << r;
            else
                EXPECT_NEAR(p.albedo[r], c.albedo[r], 1e-12) << r;
        }
    }
}

// A light facing away from the found normal while its image is lit there: with two nearly
// equal lights the solve is ill-conditioned enough for the merged normal to fall just behind
// light 2, which lights the green channel.
TEST(MedianTripleTest, LightFacingAwayKeepsThatChannelAtZero) {
    const std::vector<Vec3> lights = {
        Vec3{{-0.47444155527512366, -0.36646803552621132, 1}},
        Vec3{{-0.47444155526002785, -0.36646803555297436, 0.99999999993869826}},
        Vec3{{-0.40170940102962227, -0.87615223806711584, 0.3907196827780175}}};
    OnePixel p(lights, {Rgb(223, 0, 0), Rgb(223, 0, 0), Rgb(0, 3, 0)});
    ASSERT_EQ(p.Run(), PixelOutcome::Done);
    const Vec3& l = lights[2];
    ASSERT_LT(l[0] * p.normal[0] + l[1] * p.normal[1] + l[2] * p.normal[2], 0.0);
    EXPECT_EQ(p.albedo[1], 0.0);    // lit by the light behind the normal
    EXPECT_EQ(p.albedo[0], 255.0);  // the ill-conditioned solve overshoots, and is clamped
    EXPECT_EQ(p.albedo[2], 0.0);    // dark
}

// Cases where the two readings of the vote differ in the last bit: the kernel, alone and in
// the estimate of a pixel, takes the one as written. Where one chosen image is black, that bit
// decides whether its light meets the normal at exactly 0 (0 / 0: no albedo) or not.
TEST(MedianTripleTest, ChannelVoteDividesTheWeightedScaledNormalByItsLength) {
    struct Case {
        Vec3 lights[3];
        int grey[3];
        double albedo;  // of every channel
    };
    const Case cases[] = {
        {{Vec3{{0, 0, 1}}, Vec3{{0.5, 0, 1}}, Vec3{{0, 0.5, 1}}}, {0, 1, 3}, 0.0},
        {{Vec3{{0.9, 0.7, 0}}, Vec3{{0.8, -0.3, -0.4}}, Vec3{{-0.1, 0.1, 0.9}}},
         {0, 147, 202},
         255.0},
        {{Vec3{{0.5, 1, 0.2}}, Vec3{{-0.9, -0.2, -0.5}}, Vec3{{0.5, -0.1, -0.2}}},
         {0, 151, 178},
         0.0},
        {{Vec3{{-0.7, 0.8, 0.6}}, Vec3{{-0.6, -0.4, 0.7}}, Vec3{{0.8, -0.3, 0.8}}},
         {0, 34, 108},
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grey[2]);
        LightInverse inverse;
        ASSERT_TRUE(InvertLightTriple(c.lights[0], c.lights[1], c.lights[2], 1e-15, inverse));
        double intensity[3][3];
        for (int k = 0; k < 3; ++k)
            for (int t = 0; t < 3; ++t) intensity[k][t] = c.grey[t];
        Vec3 asWritten{{0, 0, 1}}, divideFirst{{0, 0, 1}}, kernel{{0, 0, 1}};
        reference::LiteralVote(inverse.row, intensity, 1e-15, asWritten);
        reference::LiteralVote(inverse.row, intensity, 1e-15, divideFirst,
                               reference::VoteReading::DivideFirst);
        ASSERT_FALSE(SameBits(asWritten, divideFirst));
        ASSERT_TRUE(VoteNormal(inverse, intensity, 1e-15, kernel));
        EXPECT_TRUE(SameBits(kernel, asWritten));

        OnePixel p({c.lights[0], c.lights[1], c.lights[2]},
                   {Grey(c.grey[0]), Grey(c.grey[1]), Grey(c.grey[2])});
        ASSERT_EQ(p.Run(), PixelOutcome::Done);
        EXPECT_TRUE(SameBits(p.normal, asWritten));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(p.albedo[k], c.albedo) << k;
    }
}

// The kernel's outcome as the literal rules name it.
reference::LiteralOutcome AsLiteral(PixelOutcome outcome) {
    switch (outcome) {
        case PixelOutcome::Done:
            return reference::LiteralOutcome::Done;
        case PixelOutcome::SortFault:
            return reference::LiteralOutcome::SortFault;
        case PixelOutcome::DegenerateLights:
            return reference::LiteralOutcome::DegenerateLights;
    }
    return reference::LiteralOutcome::SortFault;
}

// Random pixels rich in ties, dark channels and awkward lights (repeated, opposite, tiny,
// long): the kernel agrees with the literal solve bit for bit, for every count of images, at
// every instruction level the processor has (two, four and eight lanes per instruction).
TEST(MedianTripleTest, AgreesBitForBitWithTheLiteralSolve) {
    for (const SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        if (level > ActiveSimdLevel()) continue;
        SCOPED_TRACE(SimdLevelName(level));
        std::mt19937_64 rng(7);
        const int levels[] = {0, 0, 1, 2, 3, 17, 100, 128, 200, 254, 255};
        const auto pick = [&](int count) { return static_cast<int>(rng() % count); };
        const auto component = [&]() {
            const double choices[] = {0.0, 1.0, -1.0, 0.5, 1e-9, 3.0, -0.25};
            return pick(2) ? choices[pick(7)] : static_cast<double>(rng() % 2001) / 1000.0 - 1.0;
        };
        int compared = 0, degenerate = 0;
        for (int trial = 0; trial < 20000; ++trial) {
            const int n = trial % 11;
            std::vector<Vec3> lights;
            for (int i = 0; i < n; ++i)
                lights.push_back(i > 0 && pick(6) == 0
                                     ? lights[static_cast<std::size_t>(pick(i))]
                                     : Vec3{{component(), component(), component()}});
            std::vector<PixelTriple> px;
            const bool black = trial % 9 == 0;  // the background, which has a short way
            for (int i = 0; i < n; ++i)
                px.push_back(black ? Rgb(0, 0, 0)
                                   : Rgb(levels[pick(11)], levels[pick(11)],
                                         pick(4) ? levels[pick(11)] : 0));
            Vec3 expectedNormal{{5, 5, 5}}, expectedAlbedo{{5, 5, 5}};
            const reference::LiteralOutcome expected = reference::LiteralPixel(
                lights.data(), px.data(), n, 1e-15, expectedNormal, expectedAlbedo);
            OnePixel p(lights, px);
            p.setup.level = level;
            ASSERT_EQ(AsLiteral(p.Run()), expected) << trial;
            if (expected == reference::LiteralOutcome::DegenerateLights) ++degenerate;
            if (expected != reference::LiteralOutcome::Done) continue;
            ASSERT_TRUE(SameBits(p.normal, expectedNormal)) << trial;
            ASSERT_TRUE(SameBits(p.albedo, expectedAlbedo)) << trial;
            ++compared;
        }
        EXPECT_GT(compared, 10000);
        EXPECT_GT(degenerate, 100);
    }
}

// Whole batches of random pixels at every level: each lane gives the bits of its pixel estimated
// alone with two lanes, and a batch stops where its first pixel fails.
TEST(MedianTripleTest, EveryLaneOfABatchIsItsPixelAlone) {
    std::mt19937_64 rng(11);
    const auto pick = [&](int count) { return static_cast<int>(rng() % count); };
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = 3 + trial % 8;
        const int count = 1 + pick(kMedianTripleBatch);
        std::vector<Vec3> lights;
        for (int i = 0; i < n; ++i)
            lights.push_back(i > 0 && pick(40) == 0
                                 ? lights[static_cast<std::size_t>(pick(i))]
                                 : Vec3{{pick(201) / 100.0 - 1.0, pick(201) / 100.0 - 1.0, 1.0}});
        std::vector<std::vector<PixelTriple>> columns(static_cast<std::size_t>(n));
        const PixelTriple* images[kMaxMeasurements];
        for (int i = 0; i < n; ++i) {
            for (int p = 0; p < count; ++p)
                columns[i].push_back(pick(8) == 0 ? Grey(0)
                                                  : Rgb(pick(256), pick(256), pick(4) * 60));
            images[i] = columns[i].data();
        }
        TripleInverseTable table;
        table.Build(lights.data(), n, 1e-15);
        MedianTripleSetup alone{n, MedianTripleFirst(n), 1e-15, lights.data(), &table};
        std::vector<Vec3> normals(kMedianTripleBatch), albedos(kMedianTripleBatch);
        int firstFailure = count;
        for (int p = 0; p < count && firstFailure == count; ++p) {
            std::vector<PixelTriple> samples;
            for (int i = 0; i < n; ++i) samples.push_back(columns[i][p]);
            if (EstimateMedianTriple(samples.data(), alone, normals[p], albedos[p]) !=
                PixelOutcome::Done)
                firstFailure = p;
        }
        for (const SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
            if (level > ActiveSimdLevel()) continue;
            SCOPED_TRACE(SimdLevelName(level));
            MedianTripleSetup setup = alone;
            setup.level = level;
            std::vector<Vec3> batchNormals(kMedianTripleBatch), batchAlbedos(kMedianTripleBatch);
            PixelOutcome failure = PixelOutcome::Done;
            ASSERT_EQ(EstimateMedianTriples(images, count, setup, batchNormals.data(),
                                            batchAlbedos.data(), failure),
                      firstFailure)
                << trial;
            for (int p = 0; p < firstFailure; ++p) {
                ASSERT_TRUE(SameBits(batchNormals[p], normals[p])) << trial << " pixel " << p;
                ASSERT_TRUE(SameBits(batchAlbedos[p], albedos[p])) << trial << " pixel " << p;
            }
        }
    }
}

// A batch stops at its first failing pixel and writes only the pixels before it.
TEST(MedianTripleTest, BatchStopsAtTheFirstFailingPixel) {
    const std::vector<Vec3> lights = {Vec3{{0, 0, 1}}, Vec3{{0, 0, 1}}, Vec3{{1, 0, 1}},
                                      Vec3{{0, 1, 1}}};
    // Image 0 is the brightest except at pixel 5, where image 2 is, so that the two identical
    // lights 0 and 1 are chosen together there only.
    std::vector<std::vector<PixelTriple>> columns(4, std::vector<PixelTriple>(8));
    for (int p = 0; p < 8; ++p) {
        columns[0][p] = Grey(p == 5 ? 50 : 150);
        columns[1][p] = Grey(10 + p);
        columns[2][p] = Grey(p == 5 ? 200 : 30);
        columns[3][p] = Grey(p == 5 ? 20 : 100);
    }
    const PixelTriple* images[4] = {columns[0].data(), columns[1].data(), columns[2].data(),
                                    columns[3].data()};
    TripleInverseTable table;
    table.Build(lights.data(), 4, 1e-15);
    MedianTripleSetup setup{4, 0, 1e-15, lights.data(), &table};
    std::vector<Vec3> normals(8, Vec3{{9, 9, 9}}), albedos(8, Vec3{{9, 9, 9}});
    PixelOutcome failure = PixelOutcome::Done;
    EXPECT_EQ(EstimateMedianTriples(images, 8, setup, normals.data(), albedos.data(), failure), 5);
    EXPECT_EQ(failure, PixelOutcome::DegenerateLights);
    for (int p = 0; p < 8; ++p) EXPECT_EQ(normals[p][0] == 9.0, p >= 5) << p;
}

}  // namespace
}  // namespace tevra
