// The robust method on a generated 640 × 480 scene with noise everywhere (no black background
// to skip), highlights and wide lights: BM_RobustEstimate/n:N/threads:T and
// BM_RobustRefine/n:N/threads:T (threads 0: one per processor).
#include <benchmark/benchmark.h>

#include <memory>

#include "commands/robust_commands.h"
#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

std::unique_ptr<CTevraView> Scene(bench::BenchWindow& window, int width, int height, int lights,
                                  int threads) {
    scene::SceneOptions options;
    options.width = width;
    options.height = height;
    options.lightCount = lights;
    options.noiseSigma = 1.0;
    options.highlights = true;
    options.lightSpreadDegrees = 60.0;
    auto view = std::make_unique<CTevraView>(window, width, height);
    bench::LoadScene(*view, scene::GenerateScene(options));
    view->m_threadCount = threads;
    return view;
}

void BM_RobustEstimate(benchmark::State& state) {
    bench::BenchWindow window;
    auto view =
        Scene(window, 640, 480, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        robust::RobustEstimate(*view, false);
        benchmark::DoNotOptimize(view->m_normal.Data());
    }
    state.SetItemsProcessed(state.iterations() * view->m_width * view->m_height);
    if (!window.errors.empty()) state.SkipWithError(window.errors.front().c_str());
}

void BM_RobustRefine(benchmark::State& state) {
    bench::BenchWindow window;
    auto view =
        Scene(window, 640, 480, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    robust::RobustEstimate(*view, false);
    for (auto _ : state) {
        robust::RobustRefine(*view, false);
        benchmark::DoNotOptimize(view->m_normalNew.Data());
    }
    if (!window.errors.empty()) state.SkipWithError(window.errors.front().c_str());
}

void RobustArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "threads"});
    for (const int n : {3, 6, 10}) {
        b->Args({n, 1});
        b->Args({n, 0});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_RobustEstimate)->Apply(RobustArguments);
BENCHMARK(BM_RobustRefine)->Apply(RobustArguments)->Iterations(2);

void BM_SmokeRobust(benchmark::State& state) {
    bench::BenchWindow window;
    auto view = Scene(window, 32, 24, 4, 0);
    for (auto _ : state) robust::ComputeRobust(*view);
    if (!window.errors.empty()) state.SkipWithError(window.errors.front().c_str());
}
BENCHMARK(BM_SmokeRobust);

}  // namespace
}  // namespace tevra
