// The display composition for every mode, and the two file writers, on a synthetic scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "scene/scene_generator.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

using tevra::CTevraView;

// A workspace whose every result holds the scene's ground truth, all flags set.
std::unique_ptr<CTevraView> SceneView(tevra::bench::BenchWindow& window, int width, int height) {
    tevra::scene::SceneOptions options;
    options.width = width;
    options.height = height;
    const tevra::scene::Scene scene = tevra::scene::GenerateScene(options);
    auto view = std::make_unique<CTevraView>(window, width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            view->m_normal[x][y] = view->m_normalNew[x][y] = scene.normals[i];
            view->m_albedo[x][y] = view->m_albedoNew[x][y] = scene.albedo[i];
            for (int c = 0; c < 3; ++c) view->m_images[0][x][y][c] = scene.images[0][3 * i + c];
        }
    }
    view->m_lights[0] = scene.lights[0];
    view->m_pairCount = 1;
    for (int id = 0; id <= 9; ++id) view->m_modeReady[id] = 1;
    view->m_modeReady[20] = view->m_modeReady[21] = 1;
    return view;
}

// Arguments: mode, colour (1) or grey (0), width, height, threads (0: one per processor).
void BM_UpdateDisplayBits(benchmark::State& state) {
    tevra::bench::BenchWindow window;
    auto view =
        SceneView(window, static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    view->m_displayMode = static_cast<int>(state.range(0));
    view->m_colorDisplay = state.range(1) != 0;
    view->m_threadCount = static_cast<int>(state.range(4));
    for (auto _ : state) {
        view->UpdateDisplayBits();
        benchmark::DoNotOptimize(view->m_displayBits.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(2) * state.range(3));
}
BENCHMARK(BM_UpdateDisplayBits)
    ->ArgNames({"mode", "colour", "width", "height", "threads"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {1, 0}, {640}, {480}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

// A fresh folder for the written files, removed afterwards.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tevra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

// Arguments: width, height. Each write is synced to the disc before it replaces the file.
void BM_WriteDisplayBmp(benchmark::State& state) {
    tevra::bench::BenchWindow window;
    auto view =
        SceneView(window, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    view->m_displayMode = view->MODE_ALBEDO;
    view->UpdateDisplayBits();
    BenchFolder folder;
    const std::string path = folder.File("picture.bmp");
    for (auto _ : state) view->WriteDisplayBmp(path);
    state.SetBytesProcessed(state.iterations() * (54 + 3 * state.range(0) * state.range(1)));
}
BENCHMARK(BM_WriteDisplayBmp)->Args({640, 480})->Threads(1)->Unit(benchmark::kMillisecond);

void BM_WriteNormalFile(benchmark::State& state) {
    tevra::bench::BenchWindow window;
    auto view =
        SceneView(window, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BenchFolder folder;
    const std::string path = folder.File("scene.normal.tev");
    for (auto _ : state) view->WriteNormalFile(path, view->MODE_NORMAL);
    state.SetBytesProcessed(state.iterations() * 24 * state.range(0) * state.range(1));
}
BENCHMARK(BM_WriteNormalFile)->Args({640, 480})->Threads(1)->Unit(benchmark::kMillisecond);

}  // namespace
