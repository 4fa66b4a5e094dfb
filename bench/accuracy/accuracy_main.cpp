// tevra-accuracy: angular error of least squares, Compute and Iterate on generated scenes with
// known normals, as a Markdown table.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "baseline/least_squares.h"
#include "basics/parallel.h"
#include "evaluation/angular_error.h"
#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

struct Scenario {
    const char* name;
    double noise;
    double spread;
    bool highlights;
};

struct Row {
    const char* method;
    tevra::AngularErrorStats stats;
    double seconds;
};

std::vector<std::uint8_t> SceneMask(const tevra::scene::Scene& scene) { return scene.mask; }

}  // namespace

int main(int argc, char** argv) {
    int width = 640, height = 480, iterations = 500, threads = 0;
    std::vector<int> lightCounts = {4, 6, 10};
    CLI::App app{"Angular error of least squares, Compute and Iterate on generated scenes."};
    app.add_option("--width", width)->check(CLI::Range(8, 4096));
    app.add_option("--height", height)->check(CLI::Range(8, 4096));
    app.add_option("--iterations", iterations)->check(CLI::NonNegativeNumber);
    app.add_option("--threads", threads)->check(CLI::NonNegativeNumber);
    app.add_option("--lights", lightCounts)->check(CLI::Range(3, 10));
    CLI11_PARSE(app, argc, argv);

    // Narrow lights keep attached shadows to the rims; wide ones shadow many measurements.
    const Scenario scenarios[] = {
        {"noise-free", 0.0, 30.0, false},
        {"noise (σ = 2 grey levels)", 2.0, 30.0, false},
        {"attached shadows (lights up to 65°)", 0.0, 65.0, false},
        {"highlights", 0.0, 30.0, true},
    };
    std::printf("| scene | n | method | mean (°) | median (°) | 90th pct (°) | time (s) |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- |\n");
    for (const Scenario& scenario : scenarios)
        for (int n : lightCounts) {
            tevra::scene::SceneOptions options;
            options.width = width;
            options.height = height;
            options.lightCount = n;
            options.noiseSigma = scenario.noise;
            options.lightSpreadDegrees = scenario.spread;
            options.highlights = scenario.highlights;
            const tevra::scene::Scene scene = tevra::scene::GenerateScene(options);
            const tevra::Vec3Map truth = tevra::bench::TrueNormals(scene);
            const std::vector<std::uint8_t> mask = SceneMask(scene);

            tevra::bench::BenchWindow window;
            tevra::CTevraView view(window, width, height);
            view.m_threadCount = threads;
            view.m_iterations = iterations;
            tevra::bench::LoadScene(view, scene);

            std::vector<Row> rows;
            auto time = [](auto&& run) {
                const auto start = std::chrono::steady_clock::now();
                run();
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            tevra::Vec3Map lsNormals, lsAlbedo;
            const double lsTime = time([&] {
                tevra::bench::LeastSquaresNormals(view, tevra::ResolveThreadCount(threads),
                                                  lsNormals, lsAlbedo);
            });
            rows.push_back({"least squares",
                            tevra::SummariseErrors(tevra::AngularErrors(lsNormals, truth, mask)),
                            lsTime});
            const double computeTime = time([&] { view.OnCompute(); });
            rows.push_back(
                {"Compute (median triple)",
                 tevra::SummariseErrors(tevra::AngularErrors(view.m_normal, truth, mask)),
                 computeTime});
            const double iterateTime = time([&] { view.OnComputeIterate(); });
            rows.push_back(
                {"Iterate",
                 tevra::SummariseErrors(tevra::AngularErrors(view.m_normalNew, truth, mask)),
                 iterateTime});
            for (const std::string& error : window.errors)
                std::fprintf(stderr, "%s, n = %d: %s\n", scenario.name, n, error.c_str());
            for (const Row& row : rows)
                std::printf("| %s | %d | %s | %.2f | %.2f | %.2f | %.3f |\n", scenario.name, n,
                            row.method, row.stats.mean, row.stats.median, row.stats.p90,
                            row.seconds);
            std::fflush(stdout);
        }
    return 0;
}
