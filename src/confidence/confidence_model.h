// The expected angular error of each pixel's normal, from its evidence (evidence.h).
//
// The model, fitted on sets with known normals (the measured DiLiGenT ball with 3, 6, 8 and 10
// lights, a rendered bunny, and generated scenes with shadows, highlights and noise; see the
// confidence section of BENCHMARKS.md):
//
//   log e = c0 + c1 log(residual + 0.01) + c2 log(spread + 0.01)
//              + c3 log(sensitivity + 0.001) + c4 log(neighbour + 0.01) + c5 [lit < 4]
//              + c6 log(slant + 0.01) + c7 log(lit) + c8 log(move + 0.01)
//              + c9 log(setResidual + 0.001)
//   expected error = min(exp(log e), 90°)
//
// e in degrees, angles in radians, one set of coefficients for the estimated and one for the
// updated normals. c0 is placed above the least-squares fit by the 85th percentile of the
// fit's residuals, so the figure reads as "at most this, six times in seven": among pixels
// given less than 2° most truly are below 2°. Pixels with fewer than three lit measurements
// have no normal worth the name and get 90°.
#pragma once

#include <array>
#include <vector>

#include "confidence/evidence.h"

namespace tevra {

// Number of terms of the model, c0 included.
inline constexpr int kConfidenceTerms = 10;
using ConfidenceCoefficients = std::array<double, kConfidenceTerms>;

// The model's terms for one pixel: 1, then the nine terms above (the move's 0 for
// the estimate, which has none).
std::array<double, kConfidenceTerms> ConfidenceTerms(const PixelEvidence& evidence);

// The fitted coefficients of one normal map.
const ConfidenceCoefficients& DefaultCoefficients(NormalSet which);

// The expected error in degrees for one pixel's evidence, 0 < e ≤ 90.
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
