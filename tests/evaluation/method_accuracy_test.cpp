// Every method's angular error against true normals, held to the figures that BENCHMARKS.md
// states for it: the real sets of ../shared/realdata (a measured ball, a rendered bunny) and
// generated scenes. The error is measured here, not by the program's own evaluation code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "baseline/least_squares.h"
#include "commands/robust_commands.h"
#include "estimation/estimation_fixture.h"
#include "scene/scene_generator.h"
#include "support/files.h"
#include "support/needed_data.h"
#include "support/recording_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// A result may be this much worse than the figure it was published with (results are the
// same bits on every machine, so this is room for deliberate small changes, not for noise).
constexpr double kMargin = 1.10;

struct Figures {
    double mean = 0.0;
    double median = 0.0;
    double p90 = 0.0;
};

// Mean, median and 90th percentile (the value at rank ⌈0.9 k⌉) of the errors in degrees.
Figures Summarise(std::vector<double> errors) {
    Figures f;
    if (errors.empty()) return f;
    std::sort(errors.begin(), errors.end());
    for (double e : errors) f.mean += e;
    f.mean /= static_cast<double>(errors.size());
    const std::size_t k = errors.size();
    f.median = k % 2 ? errors[k / 2] : (errors[k / 2 - 1] + errors[k / 2]) / 2.0;
    f.p90 = errors[(9 * k + 9) / 10 - 1];
    return f;
}

// The true normals and mask of a set, row-major.
struct Truth {
    int width = 0, height = 0;
    std::vector<Vec3> normals;
    std::vector<std::uint8_t> mask;
};

Figures ErrorsOf(const Vec3Map& normals, const Truth& truth) {
    std::vector<double> errors;
    for (int y = 0; y < truth.height; ++y)
        for (int x = 0; x < truth.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * truth.width + x;
            if (truth.mask[i])
                errors.push_back(testing::AngleDegrees(normals[x][y], truth.normals[i]));
        }
    return Summarise(errors);
}

enum class Method { LeastSquares, Compute, Iterate, RobustEstimate, RobustRefined };

const char* Name(Method m) {
    switch (m) {
        case Method::LeastSquares:
            return "least squares";
        case Method::Compute:
            return "Compute";
        case Method::Iterate:
            return "Iterate";
        case Method::RobustEstimate:
            return "robust estimate";
        case Method::RobustRefined:
            return "robust refined";
    }
    return "";
}

// A published figure: the mean (and where stated the median and 90th percentile) in degrees.
struct Claim {
    Method method;
    double mean;
    double median = 0.0;  // 0: not stated
    double p90 = 0.0;
    double goal = 0.0;  // the goal BENCHMARKS.md sets for the mean (0: none), kept without margin
};

struct SetCase {
    const char* name;
    const char* realSet;  // a folder of ../shared/realdata, or null for a generated scene
    scene::SceneOptions scene;
    std::vector<Claim> claims;
};

scene::SceneOptions Generated(int lights, double noise, double spread, bool highlights) {
    return {.lightCount = lights,
            .noiseSigma = noise,
            .highlights = highlights,
            .lightSpreadDegrees = spread};
}

// BENCHMARKS.md: "The robust method against the goals" (real sets, and generated scenes with
// shadows, highlights and noise σ = 2 within 60° of the axis) and "Accuracy on generated
// scenes" (noise σ = 2 within 30°).
const SetCase kCases[] = {
    {"diligent_ball",
     "diligent_ball",
     {},
     {{Method::LeastSquares, 4.46},
      {Method::Compute, 10.02},
      {Method::Iterate, 3.17},
      {Method::RobustEstimate, 1.516},
      {Method::RobustRefined, 1.516, 0.0, 2.30, 2.30}}},
    {"synthetic_bunny",
     "synthetic_bunny",
     {},
     {{Method::LeastSquares, 1.41},
      {Method::Compute, 2.87},
      {Method::Iterate, 1.52},
      {Method::RobustEstimate, 0.149},
      {Method::RobustRefined, 0.148, 0.0, 0.33, 0.15}}},
    {"noise_4_lights",
     nullptr,
     Generated(4, 2.0, 30.0, false),
     {{Method::LeastSquares, 1.45, 0.93, 2.21},
      {Method::Compute, 2.13, 1.14, 3.03},
      {Method::Iterate, 1.47, 0.43, 1.55}}},
    {"noise_6_lights",
     nullptr,
     Generated(6, 2.0, 30.0, false),
     {{Method::LeastSquares, 1.32, 0.72, 1.83},
      {Method::Compute, 6.53, 1.82, 17.21},
      {Method::Iterate, 1.00, 0.39, 1.09}}},
    {"shadows_highlights_3_lights",
     nullptr,
     Generated(3, 2.0, 60.0, true),
     {{Method::LeastSquares, 6.87},
      {Method::Compute, 6.72},
      {Method::RobustEstimate, 6.872},
      {Method::RobustRefined, 5.670, 0.0, 18.24}}},
    {"shadows_highlights_6_lights",
     nullptr,
     Generated(6, 2.0, 60.0, true),
     {{Method::LeastSquares, 7.32},
      {Method::Compute, 32.53},
      {Method::RobustEstimate, 0.813},
      {Method::RobustRefined, 0.727, 0.0, 1.46}}},
    {"shadows_highlights_10_lights",
     nullptr,
     Generated(10, 2.0, 60.0, true),
     {{Method::LeastSquares, 7.33},
      {Method::Compute, 29.58},
      {Method::RobustEstimate, 0.600},
      {Method::RobustRefined, 0.594, 0.0, 1.11}}},
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class MethodAccuracyTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(MethodAccuracyTest, EveryMethodKeepsItsPublishedError) {
    const SetCase& c = GetParam();
    testing::RecordingWindow window;
    std::optional<CTevraView> view;
    Truth truth;
    if (c.realSet != nullptr) {
        const fs::path normalFile = testing::RealSetFile(c.realSet, ".640.480.gtnormal.tev");
        const fs::path maskFile = testing::RealSetFile(c.realSet, ".mask.640.480.uchar");
        TEVRA_NEED(testing::MissingPath({normalFile, maskFile}));
        std::vector<std::string> selection;
        for (const auto& entry : fs::directory_iterator(normalFile.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".640.480.uchar.img.tev") || name.ends_with(".light.tev"))
                selection.push_back(entry.path().string());
        }
        view.emplace(window);
        view->OpenSelection(selection);
        ASSERT_EQ(view->m_pairCount, 8) << "the set's eight pairs";
        const std::string normals = ReadFile(normalFile);
        const std::string mask = ReadFile(maskFile);
        ASSERT_EQ(normals.size(), 640u * 480u * 24u) << normalFile;
        ASSERT_EQ(mask.size(), 640u * 480u) << maskFile;
        truth.width = 640;
        truth.height = 480;
        truth.normals.resize(640 * 480);
        std::memcpy(truth.normals.data(), normals.data(), normals.size());  // little-endian
        truth.mask.assign(mask.begin(), mask.end());
    } else {
        const scene::Scene s = scene::GenerateScene(c.scene);
        view.emplace(window, s.width, s.height);
        testing::LoadScene(*view, s);
        truth = {s.width, s.height, s.normals, s.mask};
    }
    ASSERT_GT(std::count(truth.mask.begin(), truth.mask.end(), 1), 10000);
    view->m_threadCount = 0;

    auto claimOf = [&](Method m) -> const Claim* {
        for (const Claim& claim : c.claims)
            if (claim.method == m) return &claim;
        return nullptr;
    };
    auto check = [&](Method m, const Vec3Map& normals) {
        const Claim* claim = claimOf(m);
        if (claim == nullptr) return;
        const Figures f = ErrorsOf(normals, truth);
        std::printf("%s, %s: mean %.3f°, median %.3f°, 90th percentile %.3f°\n", c.name, Name(m),
                    f.mean, f.median, f.p90);
        const double limit = claim->mean * kMargin;
        EXPECT_LT(f.mean, claim->goal > 0.0 ? std::min(limit, claim->goal) : limit)
            << Name(m) << ": mean";
        if (claim->median > 0.0) {
            EXPECT_LT(f.median, claim->median * kMargin) << Name(m) << ": median";
        }
        if (claim->p90 > 0.0) {
            EXPECT_LT(f.p90, claim->p90 * kMargin) << Name(m) << ": p90";
        }
    };

    Vec3Map lsNormals, lsAlbedo;
    ASSERT_TRUE(bench::LeastSquaresNormals(*view, 0, lsNormals, lsAlbedo));
    check(Method::LeastSquares, lsNormals);
    view->OnCompute();
    ASSERT_TRUE(view->m_modeReady[view->MODE_NORMAL]) << "Compute did not finish";
    check(Method::Compute, view->m_normal);
    if (claimOf(Method::Iterate) != nullptr) {
        view->OnComputeIterate();
        ASSERT_TRUE(view->m_modeReady[view->MODE_NORMAL_NEW]) << "Iterate did not finish";
        check(Method::Iterate, view->m_normalNew);
    }
    if (claimOf(Method::RobustEstimate) != nullptr) {
        ASSERT_TRUE(robust::RobustEstimate(*view, false));
        check(Method::RobustEstimate, view->m_normal);
        ASSERT_TRUE(robust::RobustRefine(*view, false));
        check(Method::RobustRefined, view->m_normalNew);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, MethodAccuracyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SetCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tevra
