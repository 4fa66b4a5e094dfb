// The Compute kernel on plain inputs, with no workspace: every pixel as the one-pixel estimate
// gives it, on any thread count, and the maps a failure leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "estimation/compute.h"
#include "estimation/median_triple.h"
#include "scene/scene_generator.h"
#include "support/same_bits.h"

namespace tevra {
namespace {

using testing::SameBits;

constexpr double kEpsilon = 1e-15;

struct KernelSet {
    int width = 0;
    int height = 0;
    std::vector<Vec3> lights;
    std::vector<PixelMap8> images;
    Vec3Map normal, albedo;

    KernelSet(int w, int h, std::vector<Vec3> l) : width(w), height(h), lights(std::move(l)) {
        images.resize(lights.size());
        for (PixelMap8& image : images) image.Allocate(w, h);
        normal.Allocate(w, h);
        albedo.Allocate(w, h);
    }
    InputSet Input(int pairs) const { return InputSet{width, height, pairs, lights, images}; }
    ComputeStatus Run(int pairs, int threads) {
        // Values that a run must overwrite or reset.
        std::fill(normal.Data(), normal.Data() + normal.Size(), Vec3{{5, 5, 5}});
        std::fill(albedo.Data(), albedo.Data() + albedo.Size(), Vec3{{5, 5, 5}});
        return RunCompute(Input(pairs), ComputeSettings{kEpsilon, threads}, normal, albedo);
    }
    // What EstimateMedianTriple gives at (x, y), or the start values when it fails.
    PixelOutcome Expected(int x, int y, Vec3& n, Vec3& a) const {
        const int pairs = static_cast<int>(lights.size());
        TripleInverseTable table;
        table.Build(lights.data(), pairs, kEpsilon);
        const MedianTripleSetup setup{pairs, MedianTripleFirst(pairs), kEpsilon, lights.data(),
                                      &table};
        std::vector<PixelTriple> samples;
        for (const PixelMap8& image : images) samples.push_back(image[x][y]);
        n = Vec3{{0, 0, 1}};
        a = Vec3{};
        return EstimateMedianTriple(samples.data(), setup, n, a);
    }
};

// 11 rows: a batch of eight and a short one in every column.
TEST(ComputeKernelTest, EveryPixelIsItsOwnEstimateOnAnyThreadCount) {
    const scene::SceneOptions options{
        .width = 13, .height = 11, .lightCount = 5, .noiseSigma = 2.0, .highlights = true};
    const scene::Scene g = scene::GenerateScene(options);
    KernelSet s(g.width, g.height, g.lights);
    for (int x = 0; x < g.width; ++x)
        for (int y = 0; y < g.height; ++y)
            for (std::size_t i = 0; i < g.images.size(); ++i)
                for (int c = 0; c < 3; ++c)
                    s.images[i][x][y][c] =
                        g.images[i][(static_cast<std::size_t>(y) * g.width + x) * 3 + c];
    for (const int threads : {1, 4, 40}) {
        ASSERT_EQ(s.Run(5, threads), ComputeStatus::Done) << threads;
        for (int x = 0; x < g.width; ++x)
            for (int y = 0; y < g.height; ++y) {
                Vec3 n, a;
                ASSERT_EQ(s.Expected(x, y, n, a), PixelOutcome::Done);
                ASSERT_TRUE(SameBits(s.normal[x][y], n)) << threads << ": " << x << "," << y;
                ASSERT_TRUE(SameBits(s.albedo[x][y], a)) << threads << ": " << x << "," << y;
            }
    }
}

// Lights 1 and 2 are the same: a pixel whose three darkest images are 0, 1 and 2 fails.
TEST(ComputeKernelTest, AFailureLeavesTheMapsOfASerialRunStoppingThere) {
    const std::vector<Vec3> lights = {{{0, 0, 1}}, {{1, 0, 1}}, {{1, 0, 1}}, {{0, 1, 1}}};
    KernelSet s(6, 5, lights);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 5; ++y)
            for (int i = 0; i < 4; ++i) {
                const std::uint8_t v = static_cast<std::uint8_t>(i == 1 ? 250 : 40 + x + 3 * y);
                s.images[i][x][y] = PixelTriple{{v, v, v}};
            }
    // (4, 2) fails; (1, 3) after it in row-major order, though in an earlier column.
    for (auto [x, y] : {std::pair{4, 2}, {1, 3}}) {
        s.images[1][x][y] = PixelTriple{{40, 40, 40}};
        s.images[3][x][y] = PixelTriple{{250, 250, 250}};
    }
    struct Case {
        const char* name;
        int pairs;
        ComputeStatus status;
        int firstReset;  // row-major index
    };
    const Case cases[] = {
        {"a degenerate median triple", 4, ComputeStatus::BadLights, 2 * 6 + 4},
        {"fewer than three pairs", 2, ComputeStatus::Bug, 0},
        {"more pairs than slots", 5, ComputeStatus::Bug, 0},
    };
    for (const Case& c : cases)
        for (const int threads : {1, 3, 7}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", threads " << threads);
            ASSERT_EQ(s.Run(c.pairs, threads), c.status);
            for (int x = 0; x < 6; ++x)
                for (int y = 0; y < 5; ++y) {
                    Vec3 n{{0, 0, 1}}, a;
                    if (y * 6 + x < c.firstReset) s.Expected(x, y, n, a);
                    ASSERT_TRUE(SameBits(s.normal[x][y], n)) << x << "," << y;
                    ASSERT_TRUE(SameBits(s.albedo[x][y], a)) << x << "," << y;
                }
        }
}

}  // namespace
}  // namespace tevra
