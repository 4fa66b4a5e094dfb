// Compute on a generated 640 × 480 scene with noise everywhere (no black background to skip):
// BM_Compute/640/n:N/threads:T. With TEVRA_REALDATA set, also on each real set there:
// BM_ComputeRealSet/NAME/threads:T.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "scene/scene_generator.h"
#include "workspace/parallel.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

// A window that answers nothing and shows nothing.
class SilentWindow : public WindowLayer {
  public:
    void ShowMessage(const std::string&, MessageKind) override {}
    std::optional<std::vector<std::string>> RunOpenDialog(const OpenDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> RunSaveDialog(const SaveDialogRequest&) override {
        return std::nullopt;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void SetModeRadio(int, int, int) override {}
    void SetStatusPaneText(int, const std::string&) override {}
    void InvalidateView(bool) override {}
    void DrawProgress(const ProgressFrame&) override {}
};

// Puts a generated scene into the workspace as Open would leave it.
void LoadScene(CTevraView& view, const scene::Scene& s) {
    const int n = static_cast<int>(s.images.size());
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                for (int c = 0; c < 3; ++c)
                    view.m_images[slot][x][y][c] =
                        s.images[slot][(static_cast<std::size_t>(y) * s.width + x) * 3 + c];
        view.m_lights[slot] = s.lights[slot];
    }
    view.m_pairCount = n;
    view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] = 1;
}

void BM_Compute(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    scene::SceneOptions options;
    options.width = width;
    options.height = height;
    options.lightCount = static_cast<int>(state.range(1));
    options.noiseSigma = 1.0;
    const scene::Scene s = scene::GenerateScene(options);
    SilentWindow window;
    auto view = std::make_unique<CTevraView>(window, width, height);
    LoadScene(*view, s);
    view->m_threadCount = static_cast<int>(state.range(2));
    for (auto _ : state) {
        view->OnCompute();
        benchmark::DoNotOptimize(view->m_normal.Data());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}

void ComputeArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"", "n", "threads"});
    const int all = ResolveThreadCount(0);
    for (const int n : {3, 4, 10}) {
        b->Args({640, n, 1});
        if (all > 1) b->Args({640, n, all});
    }
    // Scaling for the most work per pixel.
    for (int threads = 2; threads < all; threads *= 2) b->Args({640, 10, threads});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Compute)->Apply(ComputeArguments);

// Loads the set in a folder through Open; nothing when it is not a set.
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
    SilentWindow window;
    auto view = std::make_unique<CTevraView>(window);
    if (!OpenFolder(*view, folder)) {
        state.SkipWithError("not an input set");
        return;
    }
    view->m_threadCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        view->OnCompute();
        benchmark::DoNotOptimize(view->m_normal.Data());
    }
}

// Registers the real sets found under TEVRA_REALDATA.
const bool kRealSetsRegistered = [] {
    const char* root = std::getenv("TEVRA_REALDATA");
    if (root == nullptr || !std::filesystem::is_directory(root)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::filesystem::path folder = entry.path();
        auto* b = benchmark::RegisterBenchmark(
            ("BM_ComputeRealSet/" + folder.filename().string()).c_str(),
            [folder](benchmark::State& state) { BM_ComputeRealSet(state, folder); });
        b->ArgNames({"threads"})->Arg(1)->Unit(benchmark::kMillisecond);
        if (ResolveThreadCount(0) > 1) b->Arg(ResolveThreadCount(0));
    }
    return true;
}();

}  // namespace
}  // namespace tevra
