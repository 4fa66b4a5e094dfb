// tevra-robust-accuracy: the robust estimate and its refinement beside least squares, Compute
// and Iterate on the same images (real sets, a DiLiGenT folder with K well-spread lights,
// generated scenes), as a Markdown table with each set's goal.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "baseline/least_squares.h"
#include "basics/parallel.h"
#include "commands/robust_commands.h"
#include "evaluation/angular_error.h"
#include "io/formats/mask_file.h"
#include "io/formats/normal_file.h"
#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"
#include "support/diligent_selection.h"
#include "workspace/tevra_view.h"

namespace {

namespace fs = std::filesystem;
using tevra::AngularErrorStats;

double Seconds(const std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The goal of a set with n lights: a bound relative to the better of two baselines.
struct Goal {
    double factor = 0.0;         // 0: no relative goal
    bool againstIterate = true;  // else against Compute
    double absolute = 0.0;       // 0: none
};

Goal GoalFor(int n, double absolute) {
    Goal goal;
    goal.absolute = absolute;
    if (n == 3) {
        goal.factor = 0.9;
        goal.againstIterate = false;
    } else if (n >= 6) {
        goal.factor = 0.75;
    }
    return goal;
}

struct Options {
    int threads = 0;
    int iterations = 500;
    bool robustOnly = false;  // skip Compute and the two Iterate runs (the slow columns)
};

// Runs every method on the loaded view and prints one line.
void Measure(const std::string& name, tevra::CTevraView& view, tevra::bench::BenchWindow& window,
             const tevra::Vec3Map& truth, const std::vector<std::uint8_t>& mask, const Goal& goal,
             const Options& options) {
    auto stats = [&](const tevra::Vec3Map& map) {
        return tevra::SummariseErrors(tevra::AngularErrors(map, truth, mask));
    };
    tevra::Vec3Map lsNormals, lsAlbedo;
    tevra::bench::LeastSquaresNormals(view, tevra::ResolveThreadCount(options.threads), lsNormals,
                                      lsAlbedo);
    const AngularErrorStats ls = stats(lsNormals);
    auto start = std::chrono::steady_clock::now();
    AngularErrorStats compute, iterate;
    double computeTime = 0.0, iterateTime = 0.0;
    if (!options.robustOnly) {
        view.OnCompute();
        computeTime = Seconds(start);
        compute = stats(view.m_normal);
        start = std::chrono::steady_clock::now();
        view.OnComputeIterate();
        iterateTime = Seconds(start);
        iterate = stats(view.m_normalNew);
    }

    start = std::chrono::steady_clock::now();
    tevra::robust::RobustEstimate(view, false);
    const double estimateTime = Seconds(start);
    const AngularErrorStats estimate = stats(view.m_normal);
    // The other candidate refinement: Iterate started from the robust estimate.
    AngularErrorStats iterateFromRobust;
    if (!options.robustOnly) {
        view.OnComputeIterate();
        iterateFromRobust = stats(view.m_normalNew);
    }
    start = std::chrono::steady_clock::now();
    tevra::robust::RobustRefine(view, false);
    const double refineTime = Seconds(start);
    const AngularErrorStats refined = stats(view.m_normalNew);
    for (const std::string& error : window.errors)
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    window.errors.clear();

    std::string target = "—";
    bool met = true;
    if (goal.factor > 0.0 && !options.robustOnly) {
        const double baseline =
            std::min(ls.mean, goal.againstIterate ? iterate.mean : compute.mean);
        const double bound = goal.factor * baseline;
        char text[96];
        std::snprintf(text, sizeof text, "≤ %.2f (%.2f × %s)", bound, goal.factor,
                      goal.againstIterate ? "min(LS, Iterate)" : "min(LS, Compute)");
        target = text;
        met = met && refined.mean <= bound;
    }
    if (goal.absolute > 0.0) {
        char text[48];
        std::snprintf(text, sizeof text, "%s< %.2f", target == "—" ? "" : (target + "; ").c_str(),
                      goal.absolute);
        target = text;
        met = met && refined.mean < goal.absolute;
    }
    const bool notWorse = refined.mean <= estimate.mean;
    std::printf(
        "| %s | %d | %.2f | %.2f | %.2f | %.3f | %.2f | %.3f (p90 %.2f) | %s | %s | %s | %.0f / "
        "%.0f / %.0f / %.0f |\n",
        name.c_str(), view.m_pairCount, ls.mean, compute.mean, iterate.mean, estimate.mean,
        iterateFromRobust.mean, refined.mean, refined.p90, target.c_str(),
        goal.factor > 0.0 || goal.absolute > 0.0 ? (met ? "yes" : "**no**") : "—",
        notWorse ? "yes" : "**no**", computeTime * 1e3, iterateTime * 1e3, estimateTime * 1e3,
        refineTime * 1e3);
    std::fflush(stdout);
}

std::vector<std::string> SetFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".uchar.img.tev") || name.ends_with(".light.tev"))
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string realdata = "../shared/realdata";
    std::string datasets = "../shared/datasets";
    std::vector<int> selections = {3, 6, 10};
    std::vector<int> generated = {3, 4, 6, 10};
    CLI::App app{"The robust method beside least squares, Compute and Iterate."};
    app.add_option("--threads", options.threads)->check(CLI::NonNegativeNumber);
    app.add_option("--iterations", options.iterations)->check(CLI::NonNegativeNumber);
    app.add_flag("--robust-only", options.robustOnly,
                 "Skip Compute and Iterate (their columns read 0; relative goals are not judged)");
    app.add_option("--realdata", realdata);
    app.add_option("--datasets", datasets);
    app.add_option("--select", selections)->check(CLI::Range(3, 10));
    app.add_option("--generated", generated)->check(CLI::Range(3, 10));
    CLI11_PARSE(app, argc, argv);

    std::printf(
        "| set | n | least squares | Compute | Iterate | robust estimate | Iterate from robust "
        "| robust refined | goal | met | refined ≤ estimate | ms: Compute / Iterate / robust "
        "estimate / refinement |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    auto prepare = [&](tevra::CTevraView& view) {
        view.m_threadCount = options.threads;
        view.m_iterations = options.iterations;
    };

    const struct {
        const char* name;
        double absolute;
    } real[] = {{"diligent_ball", 2.3}, {"synthetic_bunny", 0.15}};
    for (const auto& set : real) {
        const std::string folder = realdata + "/" + set.name;
        if (!fs::is_directory(folder)) continue;
        tevra::bench::BenchWindow window;
        tevra::CTevraView view(window);
        prepare(view);
        view.OpenSelection(SetFiles(folder));
        const std::string base = folder + "/" + set.name;
        const tevra::Vec3Map truth =
            tevra::ReadNormalFileMap(base + ".640.480.gtnormal.tev", 640, 480);
        const auto mask = tevra::ReadMaskBytes(base + ".mask.640.480.uchar", 640, 480);
        Measure(set.name, view, window, truth, mask, GoalFor(view.m_pairCount, set.absolute),
                options);
    }

    const std::string diligent = datasets + "/DiLiGenT_ball";
    const std::string ballBase = realdata + "/diligent_ball/diligent_ball";
    if (fs::is_directory(diligent) && fs::exists(ballBase + ".mask.640.480.uchar")) {
        const tevra::Vec3Map truth =
            tevra::ReadNormalFileMap(ballBase + ".640.480.gtnormal.tev", 640, 480);
        const auto mask = tevra::ReadMaskBytes(ballBase + ".mask.640.480.uchar", 640, 480);
        for (const int k : selections) {
            tevra::bench::BenchWindow window;
            tevra::CTevraView view(window);
            prepare(view);
            tevra::bench::LoadDiligentSelection(view, diligent, k, mask);
            Measure("DiLiGenT_ball, K = " + std::to_string(k), view, window, truth, mask,
                    GoalFor(k, 0.0), options);
        }
    }

    for (const int n : generated) {
        tevra::scene::SceneOptions scene;
        scene.lightCount = n;
        scene.noiseSigma = 2.0;
        scene.highlights = true;
        scene.lightSpreadDegrees = 60.0;
        const tevra::scene::Scene generatedScene = tevra::scene::GenerateScene(scene);
        tevra::bench::BenchWindow window;
        tevra::CTevraView view(window);
        prepare(view);
        tevra::bench::LoadScene(view, generatedScene);
        Measure("generated: shadows, highlights, noise σ = 2", view, window,
                tevra::bench::TrueNormals(generatedScene), generatedScene.mask, GoalFor(n, 0.0),
                options);
    }
    return 0;
}
