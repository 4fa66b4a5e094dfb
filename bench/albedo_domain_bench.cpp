// Both integrators on the domain the batch tool gives them: the estimated normals of a generated
// scene, over the pixels where Compute's albedo is not zero, tidied as the surface export does.
// Shadow leaves that domain ragged (filaments, pixels with one neighbour), unlike the scene's
// own mask: BM_IntegrateAlbedoDomain/W/H/integrator (0 Fourier, 1 Poisson), one thread.
#include <benchmark/benchmark.h>

#include "scene/scene_generator.h"
#include "support/bench_scene.h"
#include "support/bench_window.h"
#include "surface/height_map.h"
#include "surface/poisson_integrator.h"
#include "workspace/tevra_view.h"

namespace tevra {
namespace {

surface::GradientField AlbedoDomainGradients(int width, int height) {
    scene::SceneOptions options;
    options.width = width;
    options.height = height;
    bench::BenchWindow window;
    CTevraView view(window, width, height);
    bench::LoadScene(view, scene::GenerateScene(options));
    view.OnCompute();
    surface::NormalField field = surface::FieldFromMaps(view.m_normal, view.m_albedo);
    surface::TidyDomain(field.domain, field.width, field.height);
    return surface::ComputeGradients(field);
}

void BM_IntegrateAlbedoDomain(benchmark::State& state) {
    const surface::GradientField gradients =
        AlbedoDomainGradients(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    surface::GridSolveReport report;
    for (auto _ : state) {
        if (state.range(2) == 0) {
            surface::HeightMap map =
                surface::IntegrateGradients(gradients, surface::Integrator::FrankotChellappa);
            benchmark::DoNotOptimize(map.heights.data());
        } else {
            std::vector<double> heights = surface::IntegratePoisson(gradients, &report);
            benchmark::DoNotOptimize(heights.data());
        }
    }
    state.counters["domain_pixels"] = static_cast<double>(gradients.domainPixels);
    state.counters["cg_iterations"] = report.iterations;
    state.counters["levels"] = report.levels;
}

BENCHMARK(BM_IntegrateAlbedoDomain)
    ->ArgsProduct({{640}, {480}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrateAlbedoDomain)
    ->ArgsProduct({{1280}, {960}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrateAlbedoDomain)
    ->ArgsProduct({{2560}, {1920}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrateAlbedoDomain)
    ->ArgsProduct({{4000}, {3000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tevra
