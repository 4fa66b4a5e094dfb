// The expected angular error of each pixel's normal, from its evidence (evidence.h).
//
// The model (ExpectedErrorDegrees with a NormalSet):
//   no lit measurement                       90°
//   the estimate, one or two lit ones        the weighted sum below (never under 30°)
//   every other pixel                        boosted regression trees (confidence_forest.h)
// The trees rank the error far better than the weighted sum on every set with known normals
// (BENCHMARKS.md): what one piece of evidence says depends on the others, which a sum cannot
// express. They take the pixel's own evidence only (nothing that is the same for a whole set),
// and bench/confidence/fit_forest.py fits them: each set weighs the same; the target is the
// logarithm of the error for the estimate and its square root for the update; 60 trees of
// depth 4 and 75 of depth 5; then one scale in degrees, the one that puts the most pixels below
// 2° while in every set at least 85 % of them are truly below 2°. The figures are measured on
// the sets' pixels, and also with models fitted on half of each set's bands of pixels and
// measured on the other half.
//
// The weighted sum, which the study tool (--fit, --search, --linear) fits and measures as well:
// a pixel with three or more lit measurements adds up what each kind of evidence says the error
// is, in degrees (angles in radians, every c ≥ 0, one set of c for the estimated and one for the
// updated normals):
//
//   e = c0 + c1 residual + c2 spread + c3 fitAngle + c4 neighbour + c5 sensitivity + c6 move
//          + c7 setResidual + c8 slant + c9 [lit < 4] + c10 saturated + c11 albedoDeviation
//          + c12 noiseAngle + c13 √sharedResidual + c14 setSharedResidual + c15 / (lit − 2)
//          + c16 shadowAngle + c17 localResidual + c18 localSpread + c19 min(fitResidual, 1)
//          + c20 localNeighbour + c21 wideResidual
//   expected error = min(e, 180°), and kUncheckedFloorDegrees more without a fourth
//   unsaturated measurement
//
// where albedoDeviation = |ln(albedo / setAlbedo)| (at most 2) and noiseAngle = setNoise ×
// greySensitivity (at most π/2), the turn of the normal that the set's noise gives through the
// lights it rests on. A sum, not a product, because the causes of error are separate mechanisms
// (noise, shadows, highlights, a set that is not Lambertian) and a pixel is as bad as the worst
// of them. Terms that are the same for the whole set (c0, c7, c14) cannot change which pixels
// are worse than others; c7 is the set's floor: a real surface, camera or light calibration
// gives the whole set an error that no single pixel shows, but its residual over the fully lit
// pixels does.
//
// A pixel with two lit measurements, or with one, has nothing to fit; its error is how far into
// the shadow its surface turns and how little of its neighbourhood is lit. It gets, with weights
// of its own for two lit measurements (d, d0 = kTwoLitFloorDegrees) and for one (f):
//
//   e = d0 + d1 shadowAngle + d2 localSpread + d3 wideResidual + d4 move + d5 neighbour
//          + d6 neighbourMost
//   expected error = min(max(e, kTwoLitFloorDegrees), 180°); 90° with no lit measurement
//
// (wideResidual is 1 and localSpread π/2 where no pixel around has three lit measurements: deep
// in a shadow). None of these pixels is ever expected below kTwoLitFloorDegrees.
//
// How the weights were chosen (tevra-confidence-study --fit --pinball 0.9 --quantile 0.9
// --search, bench/confidence, over the sets of BENCHMARKS.md: the measured DiLiGenT ball with 3,
// 6, 8 and 10 lights, a rendered bunny, and generated scenes with shadows, highlights and noise;
// each set weighs the same): a quantile regression of the 90th percentile as the start of the c
// (the d and f start from the floors and half a degree per degree of shadow depth); a search of
// the per-pixel weights, the d and f among them, for the rank goals themselves (rank correlation
// and the worst decile's share, each counted only up to a little beyond its goal, so that no set's
// surplus pays for another's miss); then one scale of all the c and the floor weight c7, the pair
// that predicts the most pixels below 2° while in every set at least 85 % of them are truly below
// 2°. No ground truth is used at run time. The same procedure fitted on six of the ten sets and
// measured on the four left out (--holdout) shows how far the figures carry to unseen data; both
// are in the confidence section of BENCHMARKS.md.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "confidence/evidence.h"

namespace tevra {

inline constexpr int kConfidenceFeatures = 21;
// The evidence of a pixel with one or two lit measurements: shadowAngle, localSpread,
// wideResidual, move, neighbour, neighbourMost.
inline constexpr int kShadowFeatures = 6;
// Where the weights of the pixels with two, then one lit measurement begin: a floor in degrees,
// then one weight per shadow feature.
inline constexpr int kTwoLitStart = kConfidenceFeatures + 1;
inline constexpr int kOneLitStart = kTwoLitStart + kShadowFeatures + 1;
inline constexpr double kMostDegrees = 180.0;
inline constexpr double kUncheckedFloorDegrees = 4.0;
inline constexpr double kTwoLitFloorDegrees = 30.0;
// c0 … c21, then d0 … d6, then f0 … f6.
using ConfidenceCoefficients = std::array<double, kOneLitStart + kShadowFeatures + 1>;

// The model's features for one pixel, in the order of c1 … c21 (move is 0 for the estimate).
std::array<double, kConfidenceFeatures> ConfidenceFeatures(const PixelEvidence& evidence);
// Those of a pixel with one or two lit measurements, in the order of d1 … d6.
std::array<double, kShadowFeatures> ShadowFeatures(const PixelEvidence& evidence);

// The fitted coefficients of one normal map.
const ConfidenceCoefficients& DefaultCoefficients(NormalSet which);

// The weighted sum's expected error in degrees for one pixel's evidence, 0 ≤ e ≤ 180 (no angle
// is larger).
double ExpectedErrorDegrees(const PixelEvidence& evidence, const ConfidenceCoefficients& c);

// The model's expected error of one pixel of the chosen map, 0 ≤ e ≤ 180: 90° with no lit
// measurement, the weighted sum for the estimate with one or two lit ones, otherwise the
// boosted trees of confidence_forest.h.
double ExpectedErrorDegrees(const PixelEvidence& evidence, NormalSet which);

// The expected error of every pixel of the chosen normal map in degrees, row-major, on
// `threads` threads; the same bits for any thread count.
std::vector<double> ExpectedErrorMap(const CTevraView& view, NormalSet which, int threads);

// The evidence the coefficients weigh beyond the rest: the sensitivities (c5, c12); and that
// the model of a map weighs.
EvidenceScope ScopeOf(const ConfidenceCoefficients& c);
EvidenceScope ScopeOf(NormalSet which);

// Share of the pixels (where inside is non-zero, or everywhere with three or more lit
// measurements when inside is empty) whose expected error is below 1°, 2° and 5°.
struct ConfidenceSummary {
    std::size_t pixels = 0;
    double below1 = 0.0;
    double below2 = 0.0;
    double below5 = 0.0;
};
ConfidenceSummary SummariseConfidence(const std::vector<double>& expected,
                                      std::span<const PixelEvidence> evidence,
                                      const std::vector<std::uint8_t>& inside);

// The expected errors of the estimated and of the updated normals (each when asked for; empty
// otherwise) as ExpectedErrorMap gives them, from one gathering of their evidence
// (GatherEvidenceMaps), with their summaries over inside unless summarise is false.
struct ExpectedErrorMaps {
    std::vector<double> estimated;
    std::vector<double> updated;
    ConfidenceSummary estimatedSummary;
    ConfidenceSummary updatedSummary;
};
ExpectedErrorMaps ComputeExpectedErrorMaps(const CTevraView& view, bool estimated, bool updated,
                                           const std::vector<std::uint8_t>& inside, int threads,
                                           bool summarise = true);

}  // namespace tevra
