// The whole Save series into a scratch folder, every dialog confirmed: 16 result pictures,
// two normal files and one rendered picture per pair, each picture rebuilt before it is written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/save_series.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

// Arguments: picture width (height 3/4 of it), number of pairs, workspace threads (0: one per
// processor).
void BM_SaveSeries(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int pairs = static_cast<int>(state.range(1));
    tevra::bench::BenchWindow window;
    tevra::CTevraView view(window, width, width * 3 / 4);
    view.m_pairCount = pairs;
    view.m_threadCount = static_cast<int>(state.range(2));
    // Every result ready, from a tilted surface with a coloured albedo.
    for (int x = 0; x < view.m_width; ++x)
        for (int y = 0; y < view.m_height; ++y) {
            view.m_normal[x][y] = tevra::Vec3{{0.3, 0.2, 0.9327379}};
            view.m_normalNew[x][y] = view.m_normal[x][y];
            view.m_albedo[x][y] = tevra::Vec3{{200.0, 120.0, 40.0}};
            view.m_albedoNew[x][y] = view.m_albedo[x][y];
        }
    for (int i = 0; i < pairs; ++i) view.m_lights[i] = tevra::Vec3{{0.1 * i, 0.0, 1.0}};
    for (int id = 0; id < view.m_modeReadyCount; ++id) view.m_modeReady[id] = 1;

    std::string folder = (std::filesystem::temp_directory_path() / "tevra-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::size_t files = 0;
    for (auto _ : state) {
        const auto outcome = tevra::RunSaveSeries(view, [&](const tevra::SaveStep& step) {
            return std::optional<std::string>(folder + "/" + step.request.proposedName);
        });
        files = outcome.writtenPaths.size();
    }
    std::filesystem::remove_all(folder);
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_SaveSeries)
    ->ArgNames({"", "n", "threads"})
    ->Args({640, 4, 1})
    ->Args({640, 10, 1})
    ->Args({640, 4, 0})
    ->Args({640, 10, 0})
    ->Args({160, 4, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
