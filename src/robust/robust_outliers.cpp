#include "robust/robust_outliers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "basics/parallel.h"
#include "robust/robust_estimate.h"
#include "robust/robust_exponent.h"

namespace tevra::robust {

namespace {

constexpr int kChunk = 64;  // samples per partial count

struct Counts {
    std::int64_t residuals = 0;
    std::int64_t outliers = 0;
};

// Counts the residuals above the biweight's fixed scale of one pixel solved by least squares
// (its normal from EstimateRobustPixel, which formed it as `fit`).
Counts PixelCounts(const PixelTriple* samples, const LightSet& set, const ModelParameters& clean,
                   PixelFit fit, const Vec3& normal) {
    Counts counts;
    if (fit != PixelFit::Robust) return counts;
    const std::uint16_t lit = ClassifyMeasurements(samples, set, clean).lit;
    const Response& response = clean.response;
    const Vec3 rho = FitAlbedo(samples, set, response, lit, nullptr, normal);
    for (int i = 0; i < set.n; ++i) {
        if (!(lit & (1u << i))) continue;
        const Vec3& l = set.lights[i];
        const double s = Dot(l, normal);
        const double shading = s > 0.0 ? s : 0.0;
        double squared = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double e = response(samples[i][c]) - rho[c] * shading;
            squared += e * e;
        }
        ++counts.residuals;
        // Not-a-number counts as an outlier: it is no evidence of a clean set.
        if (!(std::sqrt(squared) <= clean.tukeyAbsolute)) ++counts.outliers;
    }
    return counts;
}

}  // namespace

ModelParameters OutlierFreeModel(const ModelParameters& model) {
    ModelParameters clean = model;
    clean.shadowRelative = 0.0;
    clean.shadowAbsolute = kCleanFloor;
    clean.leastSquares = true;
    return clean;
}

double OutlierShare(const RefineInput& input, const ModelParameters& model, int threads) {
    const LightSet& set = input.lights;
    const std::vector<std::size_t> chosen = SampledPixels(input, model, threads);
    if (chosen.empty()) return -1.0;

    const ModelParameters clean = OutlierFreeModel(model);
    const int chunks = static_cast<int>((chosen.size() + kChunk - 1) / kChunk);
    std::vector<Counts> partial(static_cast<std::size_t>(chunks));
    const SimdLevel level = ActiveSimdLevel();
    ParallelForDynamic(0, chunks, threads, [&](int chunk, int) {
        PixelTriple pixels[kChunk * kMaxLights];
        Vec3 normals[kChunk], albedos[kChunk];
        PixelFit fits[kChunk];
        const std::size_t begin = static_cast<std::size_t>(chunk) * kChunk;
        const int count = static_cast<int>(std::min(chosen.size(), begin + kChunk) - begin);
        for (int k = 0; k < count; ++k)
            for (int i = 0; i < set.n; ++i)
                pixels[k * set.n + i] = input.images[i][chosen[begin + k]];
        EstimateRobustPixels(pixels, count, set, clean, level, normals, albedos, fits);
        Counts sum;
        for (int k = 0; k < count; ++k) {
            const Counts counts = PixelCounts(pixels + k * set.n, set, clean, fits[k], normals[k]);
            sum.residuals += counts.residuals;
            sum.outliers += counts.outliers;
        }
        partial[static_cast<std::size_t>(chunk)] = sum;
    });
    Counts total;
    for (const Counts& counts : partial) {
        total.residuals += counts.residuals;
        total.outliers += counts.outliers;
    }
    if (total.residuals == 0) return -1.0;
    return static_cast<double>(total.outliers) / static_cast<double>(total.residuals);
}

ModelParameters ModelForSet(const RefineInput& input, const ModelParameters& model, int threads) {
    const double share = OutlierShare(input, model, threads);
    if (share < 0.0 || share > kOutlierShare) return model;
    return OutlierFreeModel(model);
}

}  // namespace tevra::robust
