// Open: classifying, reading and committing an input set of n pairs from files, on T threads
// (0: one per processor).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "scene/scene_generator.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

void BM_Open(benchmark::State& state) {
    tevra::scene::SceneOptions options;
    options.lightCount = static_cast<int>(state.range(0));
    std::string folder = (std::filesystem::temp_directory_path() / "tevra-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto files = tevra::scene::WriteScene(tevra::scene::GenerateScene(options), folder, "s");
    tevra::bench::BenchWindow window;
    tevra::CTevraView view(window);
    view.m_threadCount = static_cast<int>(state.range(1));
    // The pool is started before the clock, as a run's earlier steps would have.
    view.OpenSelection(files.Selection());
    for (auto _ : state) view.OpenSelection(files.Selection());
    if (view.m_pairCount != options.lightCount) state.SkipWithError("the set was not loaded");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Open)
    ->ArgNames({"n", "threads"})
    ->ArgsProduct({{3, 4, 10}, {1, 2, 4, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
