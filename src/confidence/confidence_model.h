// The expected angular error of each pixel's normal, from its evidence (evidence.h).
//
// The model adds up what each kind of evidence says the error is, in degrees:
//
//   e = c0 + c1 residual + c2 spread + c3 fitAngle + c4 neighbour + c5 sensitivity
//          + c6 move + c7 setResidual + c8 slant + c9 [lit < 4] + c10 saturated
//   expected error = min(e, 180°)
//
// with angles in radians and every c ≥ 0, one set for the estimated and one for the updated
// normals. A sum, not a product, because the causes of error are separate mechanisms (noise,
// shadows, highlights, a set that is not Lambertian) and a pixel is as bad as the worst of
// them: a large spread must not be hidden by a calm neighbourhood. c0 is the floor of a perfect
// pixel; c7 would lift the floor of a whole set that departs from the model. The c were fitted
// as the 90th percentile of the error (quantile regression on log(e + 0.1°)) over sets with
// known normals (the measured DiLiGenT ball with 3, 6, 8 and 10 lights, a rendered bunny, and
// generated scenes with shadows, highlights and noise; each set weighs the same), so that the
// figure reads as "at most this, nine times in ten". The fit and its figures per
// set are in the confidence section of BENCHMARKS.md. Pixels with fewer than three lit
// measurements take the values of no trust (evidence.h) and come out near the top.
//
// Three measurements fix a normal exactly, so without a fourth unsaturated one (lit or dark)
// nothing can show an error: a rendered scene then has tenths of a degree, the measured ball
// four degrees, with the same evidence. Such pixels get kUncheckedFloorDegrees more, so that
// the map never promises what it cannot check and still ranks them by the rest.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "confidence/evidence.h"

namespace tevra {

inline constexpr int kConfidenceFeatures = 10;
inline constexpr double kMostDegrees = 180.0;
inline constexpr double kUncheckedFloorDegrees = 4.0;
// c0, then c1 … c10.
using ConfidenceCoefficients = std::array<double, kConfidenceFeatures + 1>;

// The model's features for one pixel, in the order of c1 … c10 (move is 0 for the estimate).
std::array<double, kConfidenceFeatures> ConfidenceFeatures(const PixelEvidence& evidence);

// The fitted coefficients of one normal map.
const ConfidenceCoefficients& DefaultCoefficients(NormalSet which);

// The expected error in degrees for one pixel's evidence, 0 ≤ e ≤ 180 (no angle is larger).
double ExpectedErrorDegrees(const PixelEvidence& evidence, const ConfidenceCoefficients& c);

// The expected error of every pixel of the chosen normal map in degrees, row-major, on
// `threads` threads; the same bits for any thread count.
std::vector<double> ExpectedErrorMap(const CTevraView& view, NormalSet which, int threads);

// Share of the pixels (where inside is non-zero, or everywhere with three or more lit
// measurements when inside is empty) whose expected error is below 1°, 2° and 5°.
struct ConfidenceSummary {
    std::size_t pixels = 0;
    double below1 = 0.0;
    double below2 = 0.0;
    double below5 = 0.0;
};
ConfidenceSummary SummariseConfidence(const std::vector<double>& expected,
                                      const std::vector<PixelEvidence>& evidence,
                                      const std::vector<std::uint8_t>& inside);

}  // namespace tevra
