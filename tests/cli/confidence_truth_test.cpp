// The expected error of `tevra-batch --confidence` against the true error, on generated scenes
// with known normals that the model was not fitted to (other seeds than BENCHMARKS.md's): does
// it rank the pixels (Spearman), is its scale right (median expected against median true), and
// are the pixels it trusts (below 2°) truly below 2°. Everything is measured here, from the
// files the tool writes, by code of this test alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imageio/image_read.h"
#include "run_process.h"
#include "scene/scene_generator.h"
#include "support/temp_dir.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;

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

std::vector<double> ReadDoubles(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<double> values(bytes.size() / 8);
    std::memcpy(values.data(), bytes.data(), values.size() * 8);  // little-endian, as here
    return values;
}

class ConfidenceTruthTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ConfidenceTruthTest, ExpectedErrorRanksAndScalesTheTrueError) {
    const SceneCase& c = GetParam();
    const testing::TempDir dir;
    scene::SceneOptions options;
    options.width = 320;
    options.height = 240;
    options.lightCount = c.lights;
    options.noiseSigma = c.noise;
    options.highlights = c.highlights;
    options.lightSpreadDegrees = c.spread;
    options.seed = c.seed;
    const scene::Scene s = scene::GenerateScene(options);
    const scene::SceneFiles files = scene::WriteScene(s, dir.Path(), "s");
    std::vector<std::string> arguments = {"--out", (dir.Path() / "out").string(), "--confidence",
                                          "-q"};
    for (const std::string& path : files.Selection()) arguments.push_back(path);
    const testing::ProcessResult run =
        testing::RunProcess(TEVRA_BATCH_PATH, arguments, dir.Path().string());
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
        const std::vector<double> normals = ReadDoubles(dir.Path() / "out" / m.normals);
        ASSERT_EQ(normals.size(), 3u * 320 * 240);
        const imageio::FloatImage confidence =
            imageio::ReadFloatTiff((dir.Path() / "out" / m.expected).string());
        ASSERT_EQ(confidence.width, 320);
        ASSERT_EQ(confidence.height, 240);
        ASSERT_EQ(confidence.channels, 1);
        std::vector<double> expected, truth;
        std::size_t trusted = 0, trustedRight = 0;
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
                ++trusted;
                trustedRight += error < 2.0;
            }
        }
        ASSERT_GT(expected.size(), 10000u);  // of 76,800
        const double rho = Spearman(expected, truth);
        const double ratio = Median(expected) / Median(truth);
        const double share = trusted ? static_cast<double>(trustedRight) / trusted : 1.0;
        std::printf(
            "%s, %s: Spearman %.3f, median expected %.3f° / true %.3f° = %.2f, %zu pixels "
            "expected below 2°, %.1f %% of them truly\n",
            c.name, m.map, rho, Median(expected), Median(truth), ratio, trusted, 100.0 * share);
        EXPECT_GE(rho, std::min(kGoalSpearman, m.today.spearman - kSpearmanMargin));
        EXPECT_GE(ratio, std::min(kGoalLowRatio, m.today.ratio / kRatioMargin));
        EXPECT_LE(ratio, std::max(kGoalHighRatio, m.today.ratio * kRatioMargin));
        if (trusted >= kFewestTrusted) {
            EXPECT_GE(share, kLeastTrustedShare) << trusted << " pixels expected below 2°";
        }
    }
}

// Today's figures: Spearman and the ratio of medians of the estimated, then the updated map.
const SceneCase kScenes[] = {
    {"lights_4_noise_2_highlights", 4, 2.0, true, 40.0, 21, {0.24, 2.56}, {0.38, 1.93}},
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
