// Iterate: time per iteration by light count and threads for each candidate storage (one family
// each, so that scripts/bench.sh tells their peak memory apart), and a whole default run on a
// generated scene.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "basics/parallel.h"
#include "commands/iterate_command.h"
#include "reference/literal_iterate.h"
#include "refinement/refinement_run.h"
#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"
#include "workspace/tevra_view.h"

namespace {

using namespace tevra;

// Keeps the completion report, which ends with the iteration count.
class ReportWindow : public bench::BenchWindow {
  public:
    std::string report;
    void ShowMessage(const std::string& text, MessageKind kind) override {
        if (kind == MessageKind::Report) report = text;
        BenchWindow::ShowMessage(text, kind);
    }
};

// A workspace holding a generated scene (mild noise and highlights) and Compute's results.
struct Workspace {
    ReportWindow window;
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
        bench::LoadScene(v, s);
        v.OnCompute();
    }
};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Arguments: width, height, lights, threads (0: all).
void IterateStep(benchmark::State& state, CandidateStore store) {
    const int lights = static_cast<int>(state.range(2));
    const int threads = ResolveThreadCount(static_cast<int>(state.range(3)));
    Workspace w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), lights);
    CTevraView& v = *w.view;
    RefinementRun run(InputSetOf(v), RefinementRuleOf(v), store, threads);
    if (run.GetStatus() != RefinementRun::Status::Ready) {
        state.SkipWithError("refinement refused");
        return;
    }
    v.m_normalNew = v.m_normal;
    v.m_albedoNew = v.m_albedo;
    for (auto _ : state) benchmark::DoNotOptimize(run.Step(v.m_albedoNew, v.m_normalNew));
    state.counters["table"] = run.UsesTable();
    state.counters["scratch_MB"] = static_cast<double>(run.ScratchBytes()) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.counters["threads"] = threads;
}

void BM_IterateStepTable(benchmark::State& state) { IterateStep(state, CandidateStore::Table); }
void BM_IterateStepRecompute(benchmark::State& state) {
    IterateStep(state, CandidateStore::Recompute);
}
BENCHMARK(BM_IterateStepTable)
    ->ArgNames({"", "", "n", "threads"})
    ->ArgsProduct({{640}, {480}, {3, 4, 10}, {1, 2, 4, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_IterateStepRecompute)
    ->ArgNames({"", "", "n", "threads"})
    ->ArgsProduct({{640}, {480}, {3, 4, 6, 10}, {1, 2, 4, 8, 0}})
    ->ArgsProduct({{1280}, {960}, {10}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A sweep of `levels` iterations (argument 4), timed per iteration: the sweep's time / levels.
void BM_IterateStepSwept(benchmark::State& state) {
    const int lights = static_cast<int>(state.range(2));
    const int threads = ResolveThreadCount(static_cast<int>(state.range(3)));
    const int levels = static_cast<int>(state.range(4));
    Workspace w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), lights);
    CTevraView& v = *w.view;
    RefinementRun run(InputSetOf(v), RefinementRuleOf(v), CandidateStore::Swept, threads, levels);
    if (run.GetStatus() != RefinementRun::Status::Ready || run.SweepLevels() != levels) {
        state.SkipWithError("sweep refused");
        return;
    }
    v.m_normalNew = v.m_normal;
    v.m_albedoNew = v.m_albedo;
    IterationChanges changes[kMostSweepLevels];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run.Sweep(levels, v.m_albedoNew, v.m_normalNew, changes);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / levels);
        benchmark::DoNotOptimize(changes[0].albedo);
    }
    state.counters["scratch_MB"] = static_cast<double>(run.ScratchBytes()) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.counters["threads"] = threads;
}
BENCHMARK(BM_IterateStepSwept)
    ->ArgNames({"", "", "n", "threads", "levels"})
    ->ArgsProduct({{640}, {480}, {4, 6, 10}, {1, 0}, {2, 4, 8}})
    ->ArgsProduct({{1280}, {960}, {10}, {1, 0}, {4, 6, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The set-up of a run with the storage the command chooses: the scratch storage and the candidate
// table, solved and then given back (so the time includes freeing it).
void BM_IterateSetup(benchmark::State& state) {
    const int threads = ResolveThreadCount(static_cast<int>(state.range(3)));
    Workspace w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    bool table = false;
    for (auto _ : state) {
        RefinementRun run(InputSetOf(*w.view), RefinementRuleOf(*w.view), CandidateStore::Automatic,
                          threads);
        table = run.UsesTable();
        benchmark::DoNotOptimize(run.GetStatus());
    }
    state.counters["table"] = table;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_IterateSetup)
    ->ArgNames({"", "", "n", "threads"})
    ->ArgsProduct({{640}, {480}, {4, 10}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The rules written out plainly on one thread, the yardstick for BM_IterateStepTable at threads:1.
void BM_IterateStepLiteral(benchmark::State& state) {
    Workspace w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)));
    CTevraView& v = *w.view;
    reference::LiteralIterate literal(v);
    v.m_normalNew = v.m_normal;
    v.m_albedoNew = v.m_albedo;
    double albedo = 0, normal = 0;
    int steps = 0;
    for (auto _ : state) {
        literal.Step(albedo, normal);
        benchmark::DoNotOptimize(albedo + normal);
        ++steps;
    }
    // The medians' work per pixel and iteration, for the floor of an iteration.
    const double perPixel =
        1.0 / (static_cast<double>(v.m_width) * v.m_height * std::max(steps, 1));
    const reference::MedianWork* kinds[2] = {&literal.AlbedoWork(), &literal.NormalWork()};
    const char* names[2] = {"albedo", "normal"};
    for (int k = 0; k < 2; ++k) {
        const std::string name = names[k];
        state.counters[name + "_counted"] = kinds[k]->countedValues * perPixel;
        state.counters[name + "_passes"] = kinds[k]->passes * perPixel;
        state.counters[name + "_weighted"] = kinds[k]->weightedValues * perPixel;
        state.counters[name + "_steps"] = kinds[k]->steps * perPixel;
    }
}
BENCHMARK(BM_IterateStepLiteral)
    ->ArgNames({"", "", "n"})
    ->ArgsProduct({{640}, {480}, {3, 4, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A whole default run (500 iterations at most) through the command, with the storage that the
// command chooses; reports its iteration count.
void BM_IterateRun(benchmark::State& state) {
    const int lights = static_cast<int>(state.range(2));
    Workspace w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), lights);
    CTevraView& v = *w.view;
    v.m_threadCount = static_cast<int>(state.range(3));
    for (auto _ : state) v.OnComputeIterate();
    const std::string& report = w.window.report;
    const std::size_t at = report.rfind(": ");
    state.counters["refinement_iterations"] =
        at == std::string::npos ? -1 : std::stod(report.substr(at + 2));
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_IterateRun)
    ->ArgNames({"", "", "n", "threads"})
    ->Args({640, 480, 3, 0})
    ->Args({640, 480, 4, 0})
    ->Args({640, 480, 4, 1})
    ->Args({640, 480, 10, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A tiny case that the CI smoke run executes.
void BM_SmokeIterate(benchmark::State& state) {
    Workspace w(16, 12, 4);
    w.view->m_iterations = 3;
    for (auto _ : state) w.view->OnComputeIterate();
}
BENCHMARK(BM_SmokeIterate);

}  // namespace
