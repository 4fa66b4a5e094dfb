// Integration of a normal field into a height map, for both integrators, on the full frame and
// on the objects of the generated scene.
#include <benchmark/benchmark.h>

#include "scene/scene_generator.h"
#include "surface/height_map.h"

namespace {

using tevra::surface::Integrator;

// The generated scene's normals; with fullFrame the domain is every pixel (background normals
// (0, 0, 1)), otherwise the scene's mask.
tevra::surface::NormalField SceneField(int width, int height, bool fullFrame) {
    tevra::scene::SceneOptions options;
    options.width = width;
    options.height = height;
    const tevra::scene::Scene scene = tevra::scene::GenerateScene(options);
    tevra::surface::NormalField field;
    field.width = width;
    field.height = height;
    field.normals = scene.normals;
    field.albedo = scene.albedo;
    field.domain = scene.mask;
    for (std::size_t i = 0; i < field.normals.size(); ++i)
        if (!scene.mask[i]) field.normals[i] = tevra::Vec3{{0.0, 0.0, 1.0}};
    if (fullFrame) field.domain.assign(field.PixelCount(), 1);
    return field;
}

// Arguments: width, height, 1 for the full frame or 0 for the scene's mask.
void Integrate(benchmark::State& state, Integrator integrator) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const tevra::surface::NormalField field = SceneField(width, height, state.range(2) != 0);
    const tevra::surface::GradientField gradients = tevra::surface::ComputeGradients(field);
    for (auto _ : state) {
        tevra::surface::HeightMap map = tevra::surface::IntegrateGradients(gradients, integrator);
        benchmark::DoNotOptimize(map.heights.data());
    }
    state.counters["domain_pixels"] = static_cast<double>(gradients.domainPixels);
}

void BM_IntegrateFrankotChellappa(benchmark::State& state) {
    Integrate(state, Integrator::FrankotChellappa);
}
void BM_IntegratePoisson(benchmark::State& state) { Integrate(state, Integrator::Poisson); }

BENCHMARK(BM_IntegrateFrankotChellappa)
    ->ArgsProduct({{640}, {480}, {0, 1}})
    ->Args({320, 240, 1})
    ->Unit(benchmark::kMillisecond)
    ->Threads(1);
BENCHMARK(BM_IntegratePoisson)
    ->ArgsProduct({{640}, {480}, {0, 1}})
    ->Args({320, 240, 1})
    ->Unit(benchmark::kMillisecond)
    ->Threads(1);

// 12 megapixels, once each: the cost must grow about linearly with the pixels.
BENCHMARK(BM_IntegrateFrankotChellappa)
    ->ArgsProduct({{4000}, {3000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegratePoisson)
    ->ArgsProduct({{4000}, {3000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
