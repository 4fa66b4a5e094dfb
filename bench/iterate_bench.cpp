// Iterate: time per iteration by light count, candidate storage and threads, and a whole default
// run on a generated scene.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "refinement/refinement_run.h"
#include "scene/scene_generator.h"
#include "workspace/parallel.h"
#include "workspace/tevra_view.h"

namespace {

using namespace tevra;

// A window that shows nothing: the progress display costs only the picture rebuild.
class QuietWindow : public WindowLayer {
  public:
    std::string lastReport;
    void ShowMessage(const std::string& text, MessageKind) override { lastReport = text; }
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

// A workspace holding a generated scene (mild noise and highlights) and Compute's results; the
// ground truth stands in where Compute leaves nothing.
struct Workspace {
    QuietWindow window;
    std::unique_ptr<CTevraView> view;
    Workspace(int width, int height, int lights) {
        scene::SceneOptions options;
        options.width = width;
        options.height = height;
        options.lightCount = lights;
        options.noiseSigma = 2.0;
        options.highlights = true;
        const scene::Scene s = scene::GenerateScene(options);
        view = std::make_unique<CTevraView>(window, width, height);
        CTevraView& v = *view;
        v.m_pairCount = lights;
        for (int i = 0; i < lights; ++i) {
            v.m_lights[i] = s.lights[i];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        v.m_images[i][x][y][c] = s.images[i][(y * width + x) * 3 + c];
        }
        v.m_modeReady[v.MODE_SHADING] = 1;
        v.OnCompute();
        if (!v.m_modeReady[v.MODE_NORMAL]) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * width + x;
                    v.m_normal[x][y] = s.mask[i] ? s.normals[i] : Vec3{{0, 0, 1}};
                    v.m_albedo[x][y] = s.albedo[i];
                }
            v.m_modeReady[v.MODE_ALBEDO] = v.m_modeReady[v.MODE_NORMAL] = 1;
        }
    }
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arguments: width, height, lights, candidate store (0 automatic, 1 table, 2 recompute),
// threads (0: all).
void BM_IterateStep(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int lights = static_cast<int>(state.range(2));
    const auto store = static_cast<CandidateStore>(state.range(3));
    const int threads = ResolveThreadCount(static_cast<int>(state.range(4)));
    Workspace w(width, height, lights);
    CTevraView& v = *w.view;
    RefinementRun run(v, store, threads);
    if (run.GetStatus() != RefinementRun::Status::Ready) {
        state.SkipWithError("refinement refused");
        return;
    }
    v.m_normalNew = v.m_normal;
    v.m_albedoNew = v.m_albedo;
    for (auto _ : state) benchmark::DoNotOptimize(run.Step());
    state.counters["table"] = run.UsesTable();
    state.counters["scratch_MB"] = static_cast<double>(run.ScratchBytes()) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.counters["threads"] = threads;
}
BENCHMARK(BM_IterateStep)
    ->ArgNames({"", "", "n", "store", "threads"})
    ->ArgsProduct({{640}, {480}, {3, 4, 10}, {1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole default run (500 iterations at most) through the command; reports its iteration count.
void BM_IterateRun(benchmark::State& state) {
    const int lights = static_cast<int>(state.range(2));
    Workspace w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), lights);
    CTevraView& v = *w.view;
    v.m_threadCount = static_cast<int>(state.range(3));
    for (auto _ : state) v.OnComputeIterate();
    const std::string& report = w.window.lastReport;
    const std::size_t at = report.rfind(": ");
    state.counters["iterations"] = at == std::string::npos ? -1 : std::stod(report.substr(at + 2));
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_IterateRun)
    ->ArgNames({"", "", "n", "threads"})
    ->Args({640, 480, 4, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
