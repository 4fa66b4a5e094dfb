// Boosted regression trees that turn a pixel's evidence into its expected error. They rank the
// pixels far better than a weighted sum of the evidence (BENCHMARKS.md, the confidence map):
// how much one kind of evidence says depends on the others (the spread of the candidates means
// one thing on a measured surface with highlights and another on a noisy Lambertian one).
#pragma once

#include <array>
#include <cstdint>

#include "confidence/evidence.h"

namespace tevra {

// The trees' inputs in their order: [lit < 3], [unsaturated < 4], the features of the weighted
// sum (ConfidenceFeatures) without setResidual, setSharedResidual and 1 / (lit − 2), then the 6
// of the shadowed pixels (ShadowFeatures). Evidence that is the same for a whole set, or names
// its light count, would let trees learn the sets they were fitted on instead of what a pixel
// shows. A missing (NaN) input counts as +inf.
inline constexpr int kForestInputs = 2 + 18 + 6;
using ForestInputs = std::array<double, kForestInputs>;

// The prediction is base plus one leaf of every tree, added in tree order, in the target's units:
// the logarithm of (error + kForestLogOffset) or the square root of the error, in degrees.
enum class ForestTarget { Log, Square };
inline constexpr double kForestLogOffset = 0.05;

// Every tree is complete, of the forest's depth D: its splits are nodes 0 … 2^D − 2 (the
// children of node i are 2i + 1 and 2i + 2; x[feature] ≤ threshold goes to the first), its
// leaves follow. A leaf the fit made higher up is repeated below splits at +inf. So every pixel
// takes D steps down every tree, with no branch on its values.
struct ConfidenceForest {
    const std::uint8_t* features;  // trees × (2^D − 1)
    const double* thresholds;      // trees × (2^D − 1)
    const double* leaves;          // trees × 2^D
    int trees;
    int depth;
    double base;
    ForestTarget target;
    double scale;  // degrees per degree of the prediction, chosen for an honest 2°
};

const ConfidenceForest& DefaultForest(NormalSet which);

ForestInputs ForestInputsOf(const PixelEvidence& evidence);

// Whether an input of the trees is the weighted sum's feature k (0-based, ConfidenceFeatures).
bool ForestInputIsFeature(int input, int k);

// The forest's prediction in its target's units.
double ForestPrediction(const ConfidenceForest& forest, const ForestInputs& x);

// The prediction in degrees, scaled, at least 0 (not yet limited to 180°).
double ForestDegrees(const ConfidenceForest& forest, const ForestInputs& x);

// ForestDegrees of count pixels, the same bits, several at a time.
void ForestDegreesOf(const ConfidenceForest& forest, const ForestInputs* x, int count,
                     double* degrees);

}  // namespace tevra
