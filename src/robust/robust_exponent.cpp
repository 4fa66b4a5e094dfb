#include "robust/robust_exponent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "basics/parallel.h"
#include "robust/robust_estimate.h"

namespace tevra::robust {

namespace {

constexpr int kChunk = 64;  // samples per partial sum

// Tukey's loss at scale c, divided by c²: in [0, 1/6].
double TukeyLoss(double r, double c) {
    if (!(r < c)) return 1.0 / 6.0;
    const double u = r / c;
    const double v = 1.0 - u * u;
    return (1.0 - v * v * v) / 6.0;
}

// The mean loss of the measurements `lit` of one pixel whose estimate under `model` (its
// response set to the γ tried) is normal, albedo. The scale is the biweight's fixed part alone:
// the part that grows with the albedo lets the estimate tolerate model error, which here is
// what is being measured.
double PixelLoss(const PixelTriple* samples, const LightSet& set, const ModelParameters& model,
                 std::uint16_t lit, const Vec3& normal, const Vec3& albedo) {
    const double gamma = model.response.Exponent();
    double loss = 0.0;
    int count = 0;

    for (int i = 0; i < set.n; ++i) {
        if (!(lit & (1u << i))) continue;
        const Vec3& l = set.lights[i];
        const double s = Dot(l, normal);
        const double shading = s > 0.0 ? std::pow(s, gamma) : 0.0;
        double squared = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double e = samples[i][c] - albedo[c] * shading;
            squared += e * e;
        }
        loss += TukeyLoss(std::sqrt(squared), model.tukeyAbsolute);
        ++count;
    }
    return count > 0 ? loss / count : 0.0;
}

}  // namespace

std::vector<std::size_t> SampledPixels(const RefineInput& input, const ModelParameters& model,
                                       int threads) {
    const LightSet& set = input.lights;
    const int height = input.height;
    // Column by column on the threads, then joined in column order.
    const int columns = (input.width + kStride - 1) / kStride;
    std::vector<std::vector<std::size_t>> perColumn(static_cast<std::size_t>(columns));
    ParallelForDynamic(0, columns, threads, [&](int c, int) {
        const int x = c * kStride;
        PixelTriple samples[kMaxLights];
        std::vector<std::size_t>& found = perColumn[static_cast<std::size_t>(c)];
        for (int y = 0; y < height; y += kStride) {
            const std::size_t at = static_cast<std::size_t>(x) * height + y;
            for (int i = 0; i < set.n; ++i) samples[i] = input.images[i][at];
            if (std::popcount(ClassifyMeasurements(samples, set, model).lit) >= 5)
                found.push_back(at);
        }
    });
    std::vector<std::size_t> candidates;
    for (const std::vector<std::size_t>& found : perColumn)
        candidates.insert(candidates.end(), found.begin(), found.end());
    std::vector<std::size_t> chosen;
    if (static_cast<int>(candidates.size()) < kMinSamples) return chosen;
    const std::size_t step = (candidates.size() + kMaxSamples - 1) / kMaxSamples;
    for (std::size_t k = 0; k < candidates.size(); k += step) chosen.push_back(candidates[k]);
    return chosen;
}

double EstimateShadingExponent(const RefineInput& input, const ModelParameters& model,
                               int threads) {
    const LightSet& set = input.lights;
    struct Sample {
        std::size_t at;
        std::uint16_t lit;
    };
    // Judged on every measurement above the noise floor: the dim ones, which the estimate's
    // relative threshold leaves out, are where the exponents differ most.
    ModelParameters judged = model;
    judged.shadowRelative = 0.0;
    const std::vector<std::size_t> sampled = SampledPixels(input, model, threads);
    if (sampled.empty()) return 1.0;
    std::vector<Sample> chosen;
    chosen.reserve(sampled.size());
    PixelTriple samples[kMaxLights];
    for (const std::size_t at : sampled) {
        for (int i = 0; i < set.n; ++i) samples[i] = input.images[i][at];
        chosen.push_back({at, ClassifyMeasurements(samples, set, judged).lit});
    }

    // Every γ of one grid at once, as (γ, chunk) tasks: one wait for the threads per grid.
    const SimdLevel level = ActiveSimdLevel();
    const int chunks = static_cast<int>((chosen.size() + kChunk - 1) / kChunk);
    const auto losses = [&](const std::vector<int>& grid) {
        std::vector<ModelParameters> tried(grid.size(), judged);
        for (std::size_t g = 0; g < grid.size(); ++g)
            tried[g].response = Response(grid[g] / 100.0);  // hundredths keep the grid exact
        std::vector<double> partial(grid.size() * static_cast<std::size_t>(chunks));
        // One task at a time to whichever thread is free: a thread held back by other
        // programs holds up no fixed share.
        ParallelForDynamic(0, static_cast<int>(partial.size()), threads, [&](int task, int) {
            const std::size_t g = static_cast<std::size_t>(task / chunks);
            const std::size_t chunk = static_cast<std::size_t>(task % chunks);
            PixelTriple pixels[kChunk * kMaxLights];
            Vec3 normals[kChunk], albedos[kChunk];
            const std::size_t begin = chunk * kChunk;
            const int count = static_cast<int>(std::min(chosen.size(), begin + kChunk) - begin);
            for (int k = 0; k < count; ++k)
                for (int i = 0; i < set.n; ++i)
                    pixels[k * set.n + i] = input.images[i][chosen[begin + k].at];
            EstimateRobustPixels(pixels, count, set, tried[g], level, normals, albedos);
            double sum = 0.0;
            for (int k = 0; k < count; ++k)
                sum += PixelLoss(pixels + k * set.n, set, tried[g], chosen[begin + k].lit,
                                 normals[k], albedos[k]);
            partial[static_cast<std::size_t>(task)] = sum;
        });
        std::vector<double> total(grid.size(), 0.0);
        for (std::size_t task = 0; task < partial.size(); ++task)
            total[task / static_cast<std::size_t>(chunks)] += partial[task];
        return total;
    };
    // The coarse grid (γ = 1 first), then the hundredths around its best.
    std::vector<int> grid = {100};
    for (int g = 80; g <= 150; g += 5)
        if (g != 100) grid.push_back(g);
    std::vector<double> loss = losses(grid);
    const double lambert = loss[0];
    int best = 100;
    double bestLoss = lambert;
    for (std::size_t g = 0; g < grid.size(); ++g)
        if (loss[g] < bestLoss) {
            bestLoss = loss[g];
            best = grid[g];
        }
    grid.clear();
    for (int g = best - 4; g <= best + 4; ++g)
        if (g != best && g % 5 != 0 && g >= 80 && g <= 150) grid.push_back(g);
    loss = losses(grid);
    for (std::size_t g = 0; g < grid.size(); ++g)
        if (loss[g] < bestLoss) {
            bestLoss = loss[g];
            best = grid[g];
        }
    if (!(bestLoss < (1.0 - kPreference) * lambert)) return 1.0;
    return best / 100.0;
}

}  // namespace tevra::robust
