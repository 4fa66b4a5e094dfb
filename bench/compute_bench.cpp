// Compute on a generated 640 × 480 scene with noise everywhere, so that no black background
// can be skipped: BM_Compute/n:N/threads:T (threads 0: one per processor). With
// TEVRA_REALDATA set, also on each real set there: BM_ComputeRealSet/NAME/threads:T.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "basics/parallel.h"
#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

std::unique_ptr<CTevraView> NoisyScene(bench::BenchWindow& window, int width, int height,
                                       int lights) {
    scene::SceneOptions options;
    options.width = width;
    options.height = height;
    options.lightCount = lights;
    options.noiseSigma = 1.0;
    auto view = std::make_unique<CTevraView>(window, width, height);
    bench::LoadScene(*view, scene::GenerateScene(options));
    return view;
}

void RunCompute(benchmark::State& state, CTevraView& view, int threads) {
    view.m_threadCount = threads;
    for (auto _ : state) {
        view.OnCompute();
        benchmark::DoNotOptimize(view.m_normal.Data());
    }
    state.SetItemsProcessed(state.iterations() * view.m_width * view.m_height);
}

void BM_Compute(benchmark::State& state) {
    bench::BenchWindow window;
    auto view = NoisyScene(window, 640, 480, static_cast<int>(state.range(0)));
    RunCompute(state, *view, static_cast<int>(state.range(1)));
    if (!window.errors.empty()) state.SkipWithError(window.errors.front().c_str());
}

void ComputeArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "threads"});
    for (const int n : {3, 4, 10}) {
        b->Args({n, 1});
        b->Args({n, 0});
    }
    // How the most work per pixel scales.
    for (int threads = 2; threads < ResolveThreadCount(0); threads *= 2) b->Args({10, threads});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_Compute)->Apply(ComputeArguments);

void BM_SmokeCompute(benchmark::State& state) {
    bench::BenchWindow window;
    auto view = NoisyScene(window, 32, 24, 10);
    RunCompute(state, *view, 0);
    if (!window.errors.empty()) state.SkipWithError(window.errors.front().c_str());
}
BENCHMARK(BM_SmokeCompute);

// Loads the set in a folder through Open; false when it is not a set.
bool OpenFolder(CTevraView& view, const std::filesystem::path& folder) {
    std::vector<std::string> selection;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".uchar.img.tev") || name.ends_with(".light.tev"))
            selection.push_back(entry.path().string());
    }
    view.OpenSelection(selection);
    return view.m_pairCount > 0;
}

void BM_ComputeRealSet(benchmark::State& state, const std::filesystem::path& folder) {
    bench::BenchWindow window;
    auto view = std::make_unique<CTevraView>(window);
    if (!OpenFolder(*view, folder)) {
        state.SkipWithError("not an input set");
        return;
    }
    RunCompute(state, *view, static_cast<int>(state.range(0)));
}

// Registers the real sets found under TEVRA_REALDATA.
const bool kRealSetsRegistered = [] {
    const char* root = std::getenv("TEVRA_REALDATA");
    if (root == nullptr || !std::filesystem::is_directory(root)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::filesystem::path folder = entry.path();
        benchmark::RegisterBenchmark(
            ("BM_ComputeRealSet/" + folder.filename().string()).c_str(),
            [folder](benchmark::State& state) { BM_ComputeRealSet(state, folder); })
            ->ArgNames({"threads"})
            ->Arg(1)
            ->Arg(0)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
}  // namespace tevra
