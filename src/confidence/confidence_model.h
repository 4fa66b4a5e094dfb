// The expected angular error of each pixel's normal, from its evidence (evidence.h). One model
// for every method: it reads the measurements and the normal, never how the normal was made.
//
// A pixel whose used measurements fix a normal (three or more, not all in one plane) is judged
// by what its measurements say about its normal n (angles in radians):
//
//   σ²  = (residualSquares + k σ₀²) / (used − 3 + k)     the residual of one grey measurement,
//         from the pixel's own and, with weight k, the set's (σ₀ = setResidual, or
//         defaultNoise where no pixel has a fourth measurement; at least kQuantisationNoise)
//   V   = σ² · conditioning                            the variance of the least-squares
//         normal's angle: σ²(LᵀL)⁻¹ across the normal, over the albedo squared
//   q   = setNoise² / σ₀² (at most 1; defaultShare where unknown)   the share of V that is noise,
//         which differs from pixel to pixel; the rest (lights placed wrong, a surface that is not
//         Lambertian) is shared by the neighbours
//   N²  = (1 − t) q V + t estimateTurn²               the noise's part of the error: what the
//         conditioning expects, and what the estimate's turn from its neighbours' mean shows it
//         was (on a smooth surface the neighbours' own errors are independent of the pixel's)
//   E²  = N² + (1 − q) V + max(0, fitAngle² − a V)     and the shared part, and how far n lies
//         from the least-squares normal beyond what the noise explains (for an estimator linear
//         in the measurements and unbiased the parts add up exactly; a normal within the noise of
//         the least-squares one, as a method that weighs the channels or the measurements better
//         makes it, is no worse than that one)

// For the updated map, neighbours that agree are evidence the refinement could use against the
// noise: N² is multiplied by r = 1 / (1 + w N² / (neighbour² + s²)) when two or more neighbours
// have a fit, and b neighbourMean² added (how far the refined normal still turns from them), so the
// refined map is lower than the estimate's only where its neighbours agree closely against the
// pixel's own noise; where the normals are the same and the neighbours say nothing, both maps get
// the same figure. Then, for both maps,
//
//   E² += floor² + [used = 3] unchecked² + (rejected · (saturated + highlights + shadows))²
//         + (c θ² + θ₀²) · turnedConditioning
//
// where θ² = max(0, σ₀² − setNoise²) / setAlbedo² is the set's departure from the model beyond
// the noise, as the turn of a light that would give it (radians²), and θ₀ what no residual
// shows (a light turned within the ambiguity of the set); turnedConditioning (evidence.h) is how
// far lights turned by one radian turn this pixel's fit, through the lights it used: an error
// shared by neighbours that follows the normal's direction.
//   expected error = scale · √E², in degrees, at most 180°
//
// where the floor is what a set departs from the model without any pixel showing it, and
// unchecked what three measurements cannot show (nothing is left over to reveal a wrong light).
// A pixel with a lit measurement but no fit has nothing to weigh: it gets
// √(shadowed² + neighbourMost² + shadowAngle² + b neighbourMean²) + depth · unfitted, with its own
// `shadowed` for one and for two lit measurements and for each map, and never less than
// kNoFitFloorDegrees; with no lit measurement at all 90°.
//
// The parameters are fitted on generated scenes only (bench/confidence/calibrate.sh, which
// names them and writes confidence_calibration.inc); no ground truth is used at run time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "confidence/evidence.h"

namespace tevra {

inline constexpr double kMostDegrees = 180.0;
inline constexpr double kUnlitDegrees = 90.0;
// A pixel whose measurements fix no normal is never expected below this.
inline constexpr double kNoFitFloorDegrees = 10.0;
// Rounding to whole levels alone leaves 0.5 grey levels of noise in a sum of three channels.
inline constexpr double kQuantisationNoise = 0.5;

struct ConfidenceParameters {
    double scale = 1.0;
    double priorWeight = 2.0;    // k
    double defaultNoise = 2.0;   // grey levels
    double floor = 0.5;          // degrees
    double unchecked = 2.0;      // degrees
    double rejected = 0.5;       // degrees per rejected measurement
    double fitAllowance = 2.0;   // a
    double defaultShare = 0.5;   // q where no residual shows it
    double turn = 0.5;           // t
    double turnUpdated = 0.1;    // b
    double neighbourWeight = 1;  // w
    double neighbourFloor = 1;   // s, degrees
    double twoLit = 20.0;        // degrees, estimate
    double oneLit = 40.0;
    double twoLitUpdated = 20.0;  // degrees, update
    double oneLitUpdated = 40.0;
    double depth = 20.0;      // degrees
    double lightTurn = 1.0;   // c
    double lightFloor = 1.0;  // degrees, θ₀
};

// The number of parameters and access to them in order (for the fit).
inline constexpr int kConfidenceParameterCount = 19;
double& ParameterAt(ConfidenceParameters& p, int k);
const char* ParameterName(int k);

// The fitted parameters (confidence_calibration.inc).
const ConfidenceParameters& CalibratedParameters();

// The expected error in degrees of one pixel of the chosen map, 0 ≤ e ≤ 180.
double ExpectedErrorDegrees(const PixelEvidence& evidence, NormalSet which,
                            const ConfidenceParameters& parameters);
double ExpectedErrorDegrees(const PixelEvidence& evidence, NormalSet which);

// Share of the pixels (where inside is non-zero, or everywhere with a fit when inside is empty)
// whose expected error is below 1°, 2° and 5°.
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
// otherwise), in degrees, row-major, from one gathering of their evidence (GatherEvidenceMaps),
// with their summaries over inside unless summarise is false.
struct ExpectedErrorMaps {
    std::vector<double> estimated;
    std::vector<double> updated;
    ConfidenceSummary estimatedSummary;
    ConfidenceSummary updatedSummary;
};

// Those maps of any measurements and normals, on `threads` threads; the same bits for any thread
// count.
ExpectedErrorMaps ComputeExpectedErrorMaps(const Measurements& measurements,
                                           const Vec3Map& estimate, const Vec3Map& refined,
                                           bool estimated, bool updated,
                                           const std::vector<std::uint8_t>& inside, int threads,
                                           bool summarise = true);

}  // namespace tevra
