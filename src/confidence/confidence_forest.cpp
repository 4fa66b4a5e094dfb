#include "confidence/confidence_forest.h"

#include <algorithm>
#include <cmath>

#include "confidence/confidence_model.h"

namespace tevra {

namespace {

// The features of the weighted sum the trees read, in their order.
constexpr int kKeptFeatures[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20};
static_assert(std::size(kKeptFeatures) == kForestInputs - 2 - kShadowFeatures);

double Degrees(const ConfidenceForest& forest, double p) {
    const double e = forest.target == ForestTarget::Log ? std::exp(p) - kForestLogOffset
                                                        : (p > 0.0 ? p * p : 0.0);
    return std::max(0.0, forest.scale * e);
}

// One step down a complete tree; never equal or below (a NaN was made +inf) goes right.
int Step(const std::uint8_t* features, const double* thresholds, int at, const ForestInputs& x) {
    return 2 * at + 1 + (x[features[at]] > thresholds[at]);
}

}  // namespace

ForestInputs ForestInputsOf(const PixelEvidence& evidence) {
    ForestInputs x{};
    x[0] = evidence.lit < 3 ? 1.0 : 0.0;
    x[1] = evidence.unsaturated < 4 ? 1.0 : 0.0;
    const auto features = ConfidenceFeatures(evidence);
    const auto shadow = ShadowFeatures(evidence);
    std::size_t i = 2;
    for (const int k : kKeptFeatures) x[i++] = features[static_cast<std::size_t>(k)];
    for (const double v : shadow) x[i++] = v;
    for (double& v : x)
        if (std::isnan(v)) v = HUGE_VAL;
    return x;
}

bool ForestInputIsFeature(int input, int k) {
    const int kept = input - 2;
    return kept >= 0 && kept < static_cast<int>(std::size(kKeptFeatures)) &&
           kKeptFeatures[kept] == k;
}

double ForestPrediction(const ConfidenceForest& forest, const ForestInputs& x) {
    const int splits = (1 << forest.depth) - 1;
    double sum = forest.base;
    for (int t = 0; t < forest.trees; ++t) {
        const std::uint8_t* features = forest.features + static_cast<std::size_t>(t) * splits;
        const double* thresholds = forest.thresholds + static_cast<std::size_t>(t) * splits;
        int at = 0;
        for (int step = 0; step < forest.depth; ++step) at = Step(features, thresholds, at, x);
        sum += forest.leaves[static_cast<std::size_t>(t) * (splits + 1) + (at - splits)];
    }
    return sum;
}

double ForestDegrees(const ConfidenceForest& forest, const ForestInputs& x) {
    return Degrees(forest, ForestPrediction(forest, x));
}

void ForestDegreesOf(const ConfidenceForest& forest, const ForestInputs* x, int count,
                     double* degrees) {
    // kSide pixels go down each tree side by side: their walks are independent, so the
    // processor overlaps them. A short last group is padded with copies of its last pixel. Each
    // pixel's leaves are added in tree order, as ForestPrediction adds them.
    constexpr int kSide = 8;
    const int splits = (1 << forest.depth) - 1;
    ForestInputs padded[kSide];
    for (int first = 0; first < count; first += kSide) {
        const int n = std::min(kSide, count - first);
        const ForestInputs* in = x + first;
        if (n < kSide) {
            for (int l = 0; l < kSide; ++l) padded[l] = x[first + std::min(l, n - 1)];
            in = padded;
        }
        double sum[kSide];
        for (int l = 0; l < kSide; ++l) sum[l] = forest.base;
        for (int t = 0; t < forest.trees; ++t) {
            const std::uint8_t* features = forest.features + static_cast<std::size_t>(t) * splits;
            const double* thresholds = forest.thresholds + static_cast<std::size_t>(t) * splits;
            const double* leaves = forest.leaves + static_cast<std::size_t>(t) * (splits + 1);
            int at[kSide] = {};
            for (int step = 0; step < forest.depth; ++step) {
                // Unrolled, so that the lanes' places stay in registers.
#pragma GCC unroll 8
                for (int l = 0; l < kSide; ++l) at[l] = Step(features, thresholds, at[l], in[l]);
            }
#pragma GCC unroll 8
            for (int l = 0; l < kSide; ++l) sum[l] += leaves[at[l] - splits];
        }
        for (int l = 0; l < n; ++l) degrees[first + l] = Degrees(forest, sum[l]);
    }
}

}  // namespace tevra
