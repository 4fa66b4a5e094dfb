// Photographs in, pictures out: the fit of one photograph into the frame, and the lossless codecs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "import/fit.h"
#include "import/radiometry.h"
#include "io/codecs/image_read.h"
#include "io/codecs/image_write.h"

namespace {

using namespace tevra;

imageio::Image Photo(int width, int height) {
    imageio::Image image{width, height, 3, 16, {}};
    image.samples.resize(static_cast<std::size_t>(width) * height * 3);
    std::mt19937 rng(1);
    for (auto& s : image.samples) s = static_cast<std::uint16_t>(rng() & 0xFFFF);
    return image;
}

// The process id in the name keeps benchmark runs of several build trees apart.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name))
        .string();
}

// One 4:3 photograph of the given width (16-bit RGB) fitted into 640 × 480.
void BM_FitImage(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const imageio::Image photo = Photo(width, width * 3 / 4);
    const std::vector<double> table = import::LinearTable(16, {import::Encoding::Srgb, 1.0});
    const import::Placement placement =
        import::PlaceInFrame(photo.width, photo.height, std::nullopt, 640, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            import::FitImage(photo, table, placement, 640, 480, static_cast<int>(state.range(1))));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(photo.samples.size()));
}
BENCHMARK(BM_FitImage)
    ->ArgNames({"", "threads"})
    ->Args({640, 1})
    ->Args({4000, 1})
    ->Args({4000, 6})
    ->Unit(benchmark::kMillisecond);

// A 16-bit RGB normal map of width × 3/4 width written as PNG, then read back.
void BM_WritePng16(benchmark::State& state) {
    const imageio::Image image =
        Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    const std::string path = TempPath("tevra-bench-normal.png");
    for (auto _ : state) imageio::WritePng(path, image, {{"Software", "Tevra"}});
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng16)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_ReadPng16(benchmark::State& state) {
    const imageio::Image image =
        Photo(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    const std::string path = TempPath("tevra-bench-read.png");
    imageio::WritePng(path, image);
    for (auto _ : state) benchmark::DoNotOptimize(imageio::ReadImage(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadPng16)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_WriteFloatTiff(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const std::vector<float> samples(static_cast<std::size_t>(width) * (width * 3 / 4) * 3, 0.5f);
    const std::string path = TempPath("tevra-bench-normal.tif");
    for (auto _ : state) imageio::WriteFloatTiff(path, width, width * 3 / 4, 3, samples);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteFloatTiff)->Arg(640)->Unit(benchmark::kMillisecond);

// A quick pass through the fit and both writers for the CI smoke run.
void BM_SmokeImport(benchmark::State& state) {
    const imageio::Image photo = Photo(64, 48);
    const std::vector<double> table = import::LinearTable(16, {});
    const import::Placement placement = import::PlaceInFrame(64, 48, std::nullopt, 32, 24);
    const std::string png = TempPath("tevra-bench-smoke.png");
    const std::string tiff = TempPath("tevra-bench-smoke.tif");
    for (auto _ : state) {
        const import::Frame frame = import::FitImage(photo, table, placement, 32, 24, 1);
        imageio::WritePng(png, photo);
        imageio::WriteFloatTiff(tiff, 32, 24, 3,
                                std::vector<float>(frame.rgb.begin(), frame.rgb.end()));
        benchmark::DoNotOptimize(imageio::ReadImage(png));
    }
    std::filesystem::remove(png);
    std::filesystem::remove(tiff);
}
BENCHMARK(BM_SmokeImport);

}  // namespace
