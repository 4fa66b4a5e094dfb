// The expected error of `tevra-batch --confidence` against the true error, on generated scenes
// with known normals that the model was not fitted to (other seeds than BENCHMARKS.md's): does
// it rank the pixels (Spearman), is its scale right (median expected against median true), and
// are the pixels it trusts (below 2°) truly below 2°. Everything is measured here, from the
// files the tool writes, by code of this test alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_run.h"
#include "io/codecs/image_read.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ReadDoubles;

// The goals of the model: the pixels ranked by their true error (Spearman ≥ 0.5), its scale
// right (the median expected within 0.5–2 × the median true error), and at least 80 % of the
// pixels expected below 2° truly below 2°. Today's model misses some of them on some scenes
// (a scene's own figures are in its row below), so each scene is held to the goal or, where
// the model does not reach it yet, to its figure of today with a margin: the rank correlation
// at most 0.1 lower, the ratio of medians at most 1.5 times further from 1. Move a scene to
// the goals as the model reaches them.
constexpr double kGoalSpearman = 0.5;
constexpr double kGoalLowRatio = 0.5;  // median expected / median true
constexpr double kGoalHighRatio = 2.0;
constexpr double kSpearmanMargin = 0.1;
constexpr double kRatioMargin = 1.5;
constexpr double kLeastTrustedShare = 0.8;   // the goal; today at least 0.91
constexpr std::size_t kFewestTrusted = 200;  // fewer pixels below 2° say nothing of the share

// Today's figures of one map on one scene.
struct Today {
    double spearman;
    double ratio;
};

struct SceneCase {
    const char* name;
    int lights;
    double noise;
    bool highlights;
    double spread;
    std::uint64_t seed;
    Today estimated, updated;
};

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

// Ranks 1..n, ties at their mean rank.
std::vector<double> Ranks(const std::vector<double>& values) {
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;
        for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = mean;
        i = j + 1;
    }
    return ranks;
}

// Pearson correlation of the ranks.
double Spearman(const std::vector<double>& a, const std::vector<double>& b) {
    const std::vector<double> ra = Ranks(a), rb = Ranks(b);
    const double n = static_cast<double>(ra.size());
    double ma = 0.0, mb = 0.0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        ma += ra[i] / n;
        mb += rb[i] / n;
    }
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        sab += (ra[i] - ma) * (rb[i] - mb);
        saa += (ra[i] - ma) * (ra[i] - ma);
        sbb += (rb[i] - mb) * (rb[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t k = values.size();
    return k % 2 ? values[k / 2] : (values[k / 2 - 1] + values[k / 2]) / 2.0;
}

// How one written map judges one written normal map against the scene's truth.
struct MapFigures {
    std::size_t pixels = 0;
    double spearman = 0.0;
    double ratio = 0.0;         // median expected / median true
    std::size_t trusted = 0;    // expected below 2°
    double trustedShare = 1.0;  // of those, truly below 2°
};

MapFigures MeasureMap(const fs::path& normalsPath, const fs::path& expectedPath,
                      const scene::Scene& s, const char* name) {
    MapFigures f;
    const std::vector<double> normals = ReadDoubles(normalsPath);
    const std::size_t pixels = static_cast<std::size_t>(s.width) * s.height;
    EXPECT_EQ(normals.size(), 3u * pixels) << normalsPath;
    const imageio::FloatImage confidence = imageio::ReadFloatTiff(expectedPath.string());
    EXPECT_EQ(confidence.width, s.width);
    EXPECT_EQ(confidence.height, s.height);
    EXPECT_EQ(confidence.channels, 1);
    if (normals.size() != 3u * pixels || confidence.samples.size() != pixels) return f;
    std::vector<double> expected, truth;
    std::size_t trustedRight = 0;
    for (std::size_t i = 0; i < s.mask.size(); ++i) {
        if (!s.mask[i]) continue;
        const double* n = &normals[3 * i];
        const Vec3& t = s.normals[i];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double cosine = (n[0] * t[0] + n[1] * t[1] + n[2] * t[2]) / length;
        const double error = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / M_PI;
        const double e = confidence.samples[i];
        expected.push_back(e);
        truth.push_back(error);
        if (e < 2.0) {
            ++f.trusted;
            trustedRight += error < 2.0;
        }
    }
    f.pixels = expected.size();
    if (f.pixels == 0) return f;
    f.spearman = Spearman(expected, truth);
    f.ratio = Median(expected) / Median(truth);
    f.trustedShare = f.trusted ? static_cast<double>(trustedRight) / f.trusted : 1.0;
    std::printf(
        "%s: Spearman %.3f, median expected %.3f° / true %.3f° = %.2f, %zu pixels expected "
        "below 2°, %.1f %% of them truly\n",
        name, f.spearman, Median(expected), Median(truth), f.ratio, f.trusted,
        100.0 * f.trustedShare);
    return f;
}

class ConfidenceTruthTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ConfidenceTruthTest, ExpectedErrorRanksAndScalesTheTrueError) {
    const SceneCase& c = GetParam();
    const testing::TempDir dir;
    scene::SceneOptions options{.width = 320,
                                .height = 240,
                                .lightCount = c.lights,
                                .seed = c.seed,
                                .noiseSigma = c.noise,
                                .highlights = c.highlights,
                                .lightSpreadDegrees = c.spread};
    const scene::Scene s = scene::GenerateScene(options);
    const scene::SceneFiles files = scene::WriteScene(s, dir.Path(), "s");
    std::vector<std::string> arguments = {"--out", (dir.Path() / "out").string(), "--confidence",
                                          "-q"};
    const testing::ProcessResult run =
        testing::RunBatch(arguments, files.Selection(), dir.Path().string());
    ASSERT_EQ(run.status, 0) << run.err;

    const struct {
        const char* map;
        const char* normals;
        const char* expected;
        Today today;
    } maps[] = {{"estimated", "s.320.240.normal.tev", "s-confidence.tif", c.estimated},
                {"updated", "s-new.320.240.normal.tev", "s-new-confidence.tif", c.updated}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.map);
        const std::string name = std::string(c.name) + ", " + m.map;
        const MapFigures f = MeasureMap(dir.Path() / "out" / m.normals,
                                        dir.Path() / "out" / m.expected, s, name.c_str());
        ASSERT_GT(f.pixels, 10000u);  // of 76,800
        EXPECT_GE(f.spearman, std::min(kGoalSpearman, m.today.spearman - kSpearmanMargin));
        EXPECT_GE(f.ratio, std::min(kGoalLowRatio, m.today.ratio / kRatioMargin));
        EXPECT_LE(f.ratio, std::max(kGoalHighRatio, m.today.ratio * kRatioMargin));
        if (f.trusted >= kFewestTrusted) {
            EXPECT_GE(f.trustedShare, kLeastTrustedShare)
                << f.trusted << " pixels expected below 2°";
        }
    }
}

// Today's figures: Spearman and the ratio of medians of the estimated, then the updated map.
const SceneCase kScenes[] = {
    {"lights_4_noise_2_highlights", 4, 2.0, true, 40.0, 21, {0.44, 2.37}, {0.67, 1.73}},
    {"lights_6_noise_3_highlights_spread_60", 6, 3.0, true, 60.0, 22, {0.99, 1.26}, {0.84, 1.06}},
    {"lights_3_noise_1_spread_70", 3, 1.0, false, 70.0, 23, {0.84, 5.43}, {0.93, 1.53}},
    {"lights_8_noise_2_spread_80", 8, 2.0, false, 80.0, 25, {0.99, 1.23}, {0.95, 1.28}},
    {"lights_10_noise_4_highlights", 10, 4.0, true, 40.0, 24, {0.92, 1.18}, {0.75, 1.14}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ConfidenceTruthTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tevra

namespace tevra {
namespace {

// A data set in its own layout (many 16-bit pictures, lamps of unequal colour) gets the maps of
// both its methods: each held to the goals or, where the model does not reach them yet, to its
// figures of today with the margins above (the share trusted at most 0.05 lower).
struct DataSetMap {
    const char* method;
    const char* stem;  // of the normal map and its expected error
    Today today;
    double trustedShare;  // today's
};

constexpr double kShareMargin = 0.05;

TEST(ConfidenceTruthDataSet, BothMethodsMapsRankAndScaleTheTrueError) {
    const testing::TempDir dir;
    const scene::SceneOptions options{.width = 320,
                                      .height = 240,
                                      .lightCount = 24,
                                      .seed = 31,
                                      .noiseSigma = 2.0,
                                      .highlights = true,
                                      .lightSpreadDegrees = 60.0};
    fs::create_directories(dir.Path() / "set");
    scene::WriteDiligentLayout(options, (dir.Path() / "set").string());
    const scene::Scene s = scene::GenerateScene(options);  // the same geometry
    const DataSetMap maps[] = {{"robust", "set", {0.21, 4.16}, 1.0},
                               {"robust", "set-new", {0.28, 4.19}, 1.0},
                               {"least-squares", "set", {0.76, 0.80}, 0.69}};
    for (const char* method : {"robust", "least-squares"}) {
        SCOPED_TRACE(method);
        const fs::path out = dir.Path() / method;
        const testing::ProcessResult run =
            testing::RunProcess(TEVRA_BATCH_PATH,
                                {"--out", out.string(), "--confidence", "-q", "--method", method,
                                 (dir.Path() / "set").string()},
                                dir.Path().string());
        ASSERT_EQ(run.status, 0) << run.err;
        for (const DataSetMap& m : maps) {
            if (std::string(m.method) != method) continue;
            const std::string name = std::string("data set, ") + method + ", " + m.stem;
            const MapFigures f =
                MeasureMap(out / (std::string(m.stem) + ".320.240.normal.tev"),
                           out / (std::string(m.stem) + "-confidence.tif"), s, name.c_str());
            ASSERT_GT(f.pixels, 10000u);
            EXPECT_GE(f.spearman, std::min(kGoalSpearman, m.today.spearman - kSpearmanMargin))
                << name;
            EXPECT_GE(f.ratio, std::min(kGoalLowRatio, m.today.ratio / kRatioMargin)) << name;
            EXPECT_LE(f.ratio, std::max(kGoalHighRatio, m.today.ratio * kRatioMargin)) << name;
            if (f.trusted >= kFewestTrusted) {
                EXPECT_GE(f.trustedShare,
                          std::min(kLeastTrustedShare, m.trustedShare - kShareMargin))
                    << name;
            }
        }
    }
}

}  // namespace
}  // namespace tevra
