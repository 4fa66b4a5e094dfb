// Least squares over all lights, timed beside Compute and Iterate.
#include <benchmark/benchmark.h>

#include "baseline/least_squares.h"
#include "basics/parallel.h"
#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"

namespace {

void BM_LeastSquares(benchmark::State& state) {
    tevra::scene::SceneOptions options;
    options.lightCount = static_cast<int>(state.range(0));
    const auto scene = tevra::scene::GenerateScene(options);
    tevra::bench::BenchWindow window;
    tevra::CTevraView view(window);
    tevra::bench::LoadScene(view, scene);
    tevra::Vec3Map normals, albedo;
    const int threads = tevra::ResolveThreadCount(static_cast<int>(state.range(1)));
    for (auto _ : state) tevra::bench::LeastSquaresNormals(view, threads, normals, albedo);
}
BENCHMARK(BM_LeastSquares)
    ->ArgNames({"n", "threads"})
    ->ArgsProduct({{3, 4, 10}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// A tiny case that the CI smoke run executes.
void BM_SmokeLeastSquares(benchmark::State& state) {
    tevra::scene::SceneOptions options;
    options.width = 16;
    options.height = 12;
    const auto scene = tevra::scene::GenerateScene(options);
    tevra::bench::BenchWindow window;
    tevra::CTevraView view(window, 16, 12);
    tevra::bench::LoadScene(view, scene);
    tevra::Vec3Map normals, albedo;
    for (auto _ : state) tevra::bench::LeastSquaresNormals(view, 1, normals, albedo);
}
BENCHMARK(BM_SmokeLeastSquares);

}  // namespace
