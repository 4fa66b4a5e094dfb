/*
 * Estimates whole runs of pixels in blocks as wide as the chosen instruction set allows, with the
 * scalar EstimateRobustPixel as the path of width 1. The kernel source is included once per
 * instruction set, each time in its own namespace with its own Pack. EstimateRobustMaps shares the
 * columns among threads, regroups each column's measurements by pixel and passes them to
 * EstimateRobustPixels, which picks the block width and the kernel.
 */
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

#include "basics/parallel.h"
#include "basics/vector_pack.h"
#include "robust/robust_estimate.h"

namespace tevra::robust {

#if defined(TEVRA_VECTOR_PACKS)

namespace lanes_sse2 {
using Pack = vector_pack::Sse2;
#include "robust/robust_lanes_kernel.inc"
}  // namespace lanes_sse2

#include "basics/avx2_begin.inc"
namespace lanes_avx2 {
using Pack = vector_pack::Avx2;
#include "robust/robust_lanes_kernel.inc"
}  // namespace lanes_avx2
#include "basics/target_end.inc"

#endif

void EstimateRobustPixels(const PixelTriple* samples, int count, const LightSet& set,
                          const ModelParameters& parameters, SimdLevel level, Vec3* normal,
                          Vec3* albedo, PixelFit* fits) {
    int width = 1;
#if defined(TEVRA_VECTOR_PACKS)
    if (level >= SimdLevel::Avx2)
        width = lanes_avx2::kWidth;
    else if (level >= SimdLevel::Sse2)
        width = lanes_sse2::kWidth;
#else
    (void)level;
#endif
    for (int first = 0; first < count; first += width) {
        const PixelTriple* s = samples + static_cast<std::ptrdiff_t>(first) * set.n;
        PixelFit* f = fits ? fits + first : nullptr;
        // The last block may be part full: 10 pixels at width 4 go as 4, 4 and 2.
        const int lanes = std::min(width, count - first);
#if defined(TEVRA_VECTOR_PACKS)
        // The width alone selects the kernel, so the two kWidth values must differ from each other
        // and from 1.
        if (width == lanes_avx2::kWidth) {
            lanes_avx2::EstimateBlock(s, lanes, set, parameters, normal + first, albedo + first, f);
            continue;
        }
        if (width == lanes_sse2::kWidth) {
            lanes_sse2::EstimateBlock(s, lanes, set, parameters, normal + first, albedo + first, f);
            continue;
        }
#endif
        const PixelFit fit = EstimateRobustPixel(s, set, parameters, normal[first], albedo[first]);
        if (f) *f = fit;
    }
}

void EstimateRobustMaps(const RefineInput& input, const ModelParameters& parameters, int threads,
                        Vec3* normal, Vec3* albedo) {
    const int n = input.lights.n;
    const int height = input.height;
    const SimdLevel level = ActiveSimdLevel();
    // Columns handed out one at a time, as in Compute: each writes only its own pixels.
    std::atomic<int> nextColumn{0};
    // The range counts workers, not columns: each call keeps taking columns until none is left,
    // and reuses one buffer of its own.
    ParallelFor(0, threads, threads, [&](int) {
        std::vector<PixelTriple> column(static_cast<std::size_t>(height) * n);
        for (int x; (x = nextColumn.fetch_add(1, std::memory_order_relaxed)) < input.width;) {
            const std::size_t start = static_cast<std::size_t>(x) * height;
            // From one image per light to one run per pixel: with 4 lights, pixel 2 under light 1
            // lands at index 9.
            for (int y = 0; y < height; ++y)
                for (int i = 0; i < n; ++i)
                    column[static_cast<std::size_t>(y) * n + i] = input.images[i][start + y];
            EstimateRobustPixels(column.data(), height, input.lights, parameters, level,
                                 normal + start, albedo + start);
        }
    });
}

}  // namespace tevra::robust
