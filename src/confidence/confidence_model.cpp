/*
 * Turns each pixel's evidence into one expected angular error in degrees, then into the shares of
 * pixels below 1°, 2° and 5°. ComputeExpectedErrorMaps gathers the evidence once, runs the
 * per-pixel formula over each requested map in parallel, and summarises before the evidence is let
 * go. The formula sums independent parts as squared radians and takes the root only at the end.
 * The only shared state is the constant calibrated parameters, so pixels can be computed in any
 * order.
 */
#include "confidence/confidence_model.h"

#include <algorithm>
#include <cmath>

#include "basics/parallel.h"

namespace tevra {

namespace {

constexpr double kDegrees = 57.295779513082320876798;  // per radian

// The included text is the initialiser itself; the semicolon below it ends the declaration, so the
// text must not bring its own.
constexpr ConfidenceParameters kCalibrated =
#include "confidence/confidence_calibration.inc"
    ;

// Same order as the fields in ParameterAt: the fit pairs a name with a value by index alone.
constexpr const char* kNames[kConfidenceParameterCount] = {
    "scale",           "priorWeight",    "defaultNoise", "floor",     "unchecked",
    "rejected",        "fitAllowance",   "defaultShare", "turn",      "turnUpdated",
    "neighbourWeight", "neighbourFloor", "twoLit",       "oneLit",    "twoLitUpdated",
    "oneLitUpdated",   "depth",          "lightTurn",    "lightFloor"};

}  // namespace

// The reference points into p, so writing through it changes p. k must lie in 0 …
// kConfidenceParameterCount − 1; it is not checked.
double& ParameterAt(ConfidenceParameters& p, int k) {
    double* const fields[kConfidenceParameterCount] = {
        &p.scale,           &p.priorWeight,    &p.defaultNoise, &p.floor,     &p.unchecked,
        &p.rejected,        &p.fitAllowance,   &p.defaultShare, &p.turn,      &p.turnUpdated,
        &p.neighbourWeight, &p.neighbourFloor, &p.twoLit,       &p.oneLit,    &p.twoLitUpdated,
        &p.oneLitUpdated,   &p.depth,          &p.lightTurn,    &p.lightFloor};
    return *fields[k];
}

const char* ParameterName(int k) { return kNames[k]; }

const ConfidenceParameters& CalibratedParameters() { return kCalibrated; }

double ExpectedErrorDegrees(const PixelEvidence& e, NormalSet which,
                            const ConfidenceParameters& p) {
    // This test has to come first: gathering leaves records without a lit measurement all zero,
    // and their conditioning of 0 would otherwise pass for a perfect fit.
    if (e.lit == 0) return kUnlitDegrees;
    const bool updated = which == NormalSet::Updated;
    // Written as a negation so that a NaN conditioning also counts as no fit.
    if (!(e.conditioning < HUGE_VAL)) {
        const double shadowed = e.lit >= 2 ? (updated ? p.twoLitUpdated : p.twoLit)
                                           : (updated ? p.oneLitUpdated : p.oneLit);
        const double most = e.neighbourMost * kDegrees;
        const double turned = e.neighbourMean * kDegrees;
        const double depth = e.shadowAngle * kDegrees;
        // The depth term is added outside the root, and scale does not apply here. With oneLit 40,
        // depth 20, half of the surrounding pixels unfitted and all angles 0, the result is 40 +
        // 10 = 50°.
        const double degrees = std::sqrt(shadowed * shadowed + most * most + depth * depth +
                                         (updated ? p.turnUpdated : p.turn) * turned * turned) +
                               p.depth * e.unfitted;
        return std::isnan(degrees) ? kMostDegrees
                                   : std::clamp(degrees, kNoFitFloorDegrees, kMostDegrees);
    }
    const double prior =
        std::max(kQuantisationNoise, e.setResidual > 0.0 ? e.setResidual : p.defaultNoise);
    // With three used measurements freedom is 0 and the set's prior decides alone. With five,
    // residualSquares 12, priorWeight 2 and prior 2, the variance is (12 + 8) / (2 + 2) = 5.
    const double freedom = e.used - 3;
    const double variance =
        (e.residualSquares + p.priorWeight * prior * prior) / (freedom + p.priorWeight);
    const double v = variance * e.conditioning;
    const double share = e.setResidual > 0.0 && e.setNoise > 0.0
                             ? std::min(1.0, e.setNoise * e.setNoise / (prior * prior))
                             : std::min(1.0, p.defaultShare);
    // The noise's part: what the conditioning expects, and what the estimate's turn from its
    // neighbours shows it was.
    const double turn = std::min(1.0, p.turn);
    // turn is capped at 1 above so that the first weight cannot go negative.
    double noise = (1.0 - turn) * share * v + turn * e.estimateTurn * e.estimateTurn;
    if (updated && e.neighbours >= 2) {
        const double s = p.neighbourFloor / kDegrees;
        // The more the noise exceeds the neighbours' disagreement, the harder it is cut. With
        // weight 1, s of 1° and neighbour 0, a noise of 3° (9 square degrees) becomes 9 / 10 =
        // 0.9, about 0.95°.
        noise /= 1.0 + p.neighbourWeight * noise / (e.neighbour * e.neighbour + s * s);
    }
    double squares = noise + (1.0 - share) * v +
                     std::max(0.0, e.fitAngle * e.fitAngle - p.fitAllowance * v) +
                     (updated ? p.turnUpdated * e.neighbourMean * e.neighbourMean : 0.0);
    // Rejections add up before squaring: at 0.5° each, three give 1.5° and so 2.25 square degrees,
    // not 0.75.
    const double rejected = p.rejected * (e.saturated + e.highlights + e.shadows) / kDegrees;
    const double unchecked = e.used == 3 ? p.unchecked / kDegrees : 0.0;
    const double floor = p.floor / kDegrees;
    squares += floor * floor + unchecked * unchecked + rejected * rejected;
    // An infinite value would push the pixel to 180° whatever its other evidence says, so the term
    // is left out then.
    if (e.turnedConditioning < HUGE_VAL) {
        // The two noise figures are estimated in different ways, so setNoise can exceed the prior;
        // the limit keeps the excess from lowering the error.
        const double excess = std::max(0.0, prior * prior - e.setNoise * e.setNoise);
        const double turned =
            e.setAlbedo > 0.0 ? p.lightTurn * excess / (e.setAlbedo * e.setAlbedo) : 0.0;
        const double unseen = p.lightFloor / kDegrees;
        squares += (turned + unseen * unseen) * e.turnedConditioning;
    }
    const double degrees = p.scale * std::sqrt(squares) * kDegrees;
    // std::clamp would pass a NaN through, so it is turned into the largest error first.
    return std::isnan(degrees) ? kMostDegrees : std::clamp(degrees, 0.0, kMostDegrees);
}

double ExpectedErrorDegrees(const PixelEvidence& evidence, NormalSet which) {
    return ExpectedErrorDegrees(evidence, which, kCalibrated);
}

namespace {

std::vector<double> ExpectedErrors(std::span<const PixelEvidence> evidence, NormalSet which,
                                   int threads) {
    std::vector<double> expected(evidence.size());
    const int bands = static_cast<int>(std::min<std::size_t>(evidence.size(), 256));
    ParallelForDynamic(0, bands, ResolveThreadCount(threads), [&](int band, int) {
        // Neighbouring bands share their boundary, so each record falls in exactly one and threads
        // write separate elements. For 1000 records, band 0 is 0 … 2 and band 1 is 3 … 6.
        const std::size_t from = evidence.size() * band / bands;
        const std::size_t to = evidence.size() * (band + 1) / bands;
        for (std::size_t i = from; i < to; ++i)
            expected[i] = ExpectedErrorDegrees(evidence[i], which, kCalibrated);
    });
    return expected;
}

}  // namespace

ExpectedErrorMaps ComputeExpectedErrorMaps(const Measurements& measurements,
                                           const Vec3Map& estimate, const Vec3Map& refined,
                                           bool estimated, bool updated,
                                           const std::vector<std::uint8_t>& inside, int threads,
                                           bool summarise) {
    EvidenceMaps evidence =
        GatherEvidenceMaps(measurements, estimate, refined, estimated, updated, threads);
    ExpectedErrorMaps maps;
    if (estimated) {
        maps.estimated =
            ExpectedErrors(evidence.estimated.Records(), NormalSet::Estimated, threads);
        if (summarise)
            maps.estimatedSummary =
                SummariseConfidence(maps.estimated, evidence.estimated.Records(), inside);
        // Move assignment swaps the block into the temporary, which unmaps it at once, before the
        // updated errors are allocated. The summary above must therefore come first.
        evidence.estimated = {};
    }
    if (updated) {
        maps.updated = ExpectedErrors(evidence.updated.Records(), NormalSet::Updated, threads);
        if (summarise)
            maps.updatedSummary =
                SummariseConfidence(maps.updated, evidence.updated.Records(), inside);
    }
    return maps;
}

ConfidenceSummary SummariseConfidence(const std::vector<double>& expected,
                                      std::span<const PixelEvidence> evidence,
                                      const std::vector<std::uint8_t>& inside) {
    ConfidenceSummary s;
    std::size_t n1 = 0, n2 = 0, n5 = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A given mask also counts its pixels without a fit; only an empty mask leaves those out.
        const bool counted = inside.empty() ? (i < evidence.size() && evidence[i].lit > 0 &&
                                               evidence[i].conditioning < HUGE_VAL)
                                            : (i < inside.size() && inside[i] != 0);
        if (!counted) continue;
        ++s.pixels;
        // The counts are cumulative: 0.8° enters all three, exactly 2° only the last.
        n1 += expected[i] < 1.0;
        n2 += expected[i] < 2.0;
        n5 += expected[i] < 5.0;
    }
    if (s.pixels > 0) {
        const double total = static_cast<double>(s.pixels);
        s.below1 = n1 / total;
        s.below2 = n2 / total;
        s.below5 = n5 / total;
    }
    return s;
}

}  // namespace tevra
