// Encoding a normal file in memory (no disc): the bytes Save writes for one normal map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "basics/pixel_map.h"
#include "io/formats/normal_file.h"

namespace {

// Arguments: width, height.
void BM_EncodeNormalFile(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    tevra::Vec3Map map;
    map.Allocate(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) map[x][y] = tevra::Vec3{{0.001 * x, 0.002 * y, 0.9}};
    const std::size_t rowBytes = 24 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(height));
    for (auto _ : state) {
        // In blocks of rows as Save writes them.
        const int rows = tevra::NormalRowsPerBlock(width);
        for (int y0 = 0; y0 < height; y0 += rows)
            tevra::EncodeNormalRows(map, y0, std::min(height, y0 + rows),
                                    out.data() + rowBytes * y0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(out.size()));
}
BENCHMARK(BM_EncodeNormalFile)->Args({640, 480})->Args({2560, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
