#include "confidence/confidence_model.h"

#include <algorithm>
#include <cmath>

#include "confidence/confidence_forest.h"
#include "workspace/parallel.h"

namespace tevra {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// Searched by tevra-confidence-study --fit --pinball 0.9 --quantile 0.9 --search
// (bench/confidence) on the sets of BENCHMARKS.md: the quantile fit as the start, then the
// per-pixel weights searched for the rank goals, then the scale and the set floor (c7) chosen
// for an honest 2°. Weights of 0 added nothing on these sets that the others did not say.
constexpr ConfidenceCoefficients kEstimated{
    {0,     0,      0.6666, 16.2926, 2.7192, 0,     0,       100,   0.1631, 0.009,  0,     0,
     0,     1.4604, 0,      0.0936,  0,      2.904, 22.3995, 0.068, 2.904,  0.1815, 30,    3.5812,
     8.595, 1,      0,      13,      5,      45,    0,       0.5,   2,      0,      0.125, 0.5}};
constexpr ConfidenceCoefficients kUpdated{
    {0,     0.0094, 17.7822, 0,      0.6, 0,  0,       65,  0,  0,    1.2, 0,
     0,     0.3134, 0,       0.0031, 0,   0,  64.7896, 4.8, 0,  0,    30,  32.65,
     18.19, 3,      12,      96,     33,  34, 0,       0,   61, 1.25, 11,  4.5}};

// A pixel with no lit measurement (the background, the deepest shadow) has no evidence at all.
constexpr double kUnlitDegrees = 90.0;

}  // namespace

std::array<double, kConfidenceFeatures> ConfidenceFeatures(const PixelEvidence& e) {
    const double albedoDeviation = e.albedo > 0.0 && e.setAlbedo > 0.0
                                       ? std::min(2.0, std::fabs(std::log(e.albedo / e.setAlbedo)))
                                       : 2.0;
    return {{e.residual,
             e.spread,
             e.fitAngle,
             e.neighbour,
             e.sensitivity,
             e.move < 0.0 ? 0.0 : e.move,
             e.setResidual,
             e.slant,
             e.lit < 4 ? 1.0 : 0.0,
             static_cast<double>(e.saturated),
             albedoDeviation,
             std::min(kHalfPi, e.setNoise * e.greySensitivity),
             std::sqrt(std::max(0.0, e.sharedResidual)),
             e.setSharedResidual,
             e.lit >= 3 ? 1.0 / (e.lit - 2) : 1.0,
             e.shadowAngle,
             e.localResidual,
             e.localSpread,
             std::min(1.0, e.fitResidual),
             e.localNeighbour,
             e.wideResidual}};
}

std::array<double, kShadowFeatures> ShadowFeatures(const PixelEvidence& e) {
    return {{e.shadowAngle, e.localSpread, e.wideResidual, e.move < 0.0 ? 0.0 : e.move, e.neighbour,
             e.neighbourMost}};
}

const ConfidenceCoefficients& DefaultCoefficients(NormalSet which) {
    return which == NormalSet::Estimated ? kEstimated : kUpdated;
}

namespace {

// Three lit measurements or more, but no fourth unsaturated one to check the fit: the evidence
// of such a pixel cannot show its error, so both models add kUncheckedFloorDegrees (on
// three-light sets the trees would otherwise learn how large it was on the sets they saw).
bool FitUnchecked(const PixelEvidence& evidence) {
    return evidence.lit >= 3 && evidence.unsaturated < 4;
}

}  // namespace

double ExpectedErrorDegrees(const PixelEvidence& evidence, const ConfidenceCoefficients& c) {
    if (evidence.lit == 0) return kUnlitDegrees;
    if (evidence.lit < 3) {
        const auto f = ShadowFeatures(evidence);
        const std::size_t start = evidence.lit == 2 ? kTwoLitStart : kOneLitStart;
        double e = c[start];
        for (std::size_t k = 0; k < f.size(); ++k) e += c[start + 1 + k] * f[k];
        return std::isnan(e) ? kMostDegrees : std::clamp(e, kTwoLitFloorDegrees, kMostDegrees);
    }
    const auto f = ConfidenceFeatures(evidence);
    double e = c[0];
    for (int k = 0; k < kConfidenceFeatures; ++k)
        e += c[static_cast<std::size_t>(k + 1)] * f[static_cast<std::size_t>(k)];
    if (FitUnchecked(evidence)) e += kUncheckedFloorDegrees;
    return std::isnan(e) ? kMostDegrees : std::clamp(e, 0.0, kMostDegrees);
}

namespace {

// Whether the trees judge the pixel: the estimate of a shadowed pixel rests on a dark
// measurement, and the weighted sum's floors rank those better than the trees, which see few.
bool ForestJudges(const PixelEvidence& evidence, NormalSet which) {
    return evidence.lit >= 3 || (evidence.lit > 0 && which == NormalSet::Updated);
}

// The trees' degrees, with the floor of an unchecked fit, at most kMostDegrees.
double LimitDegrees(double e, const PixelEvidence& evidence) {
    if (FitUnchecked(evidence)) e += kUncheckedFloorDegrees;
    return std::isnan(e) ? kMostDegrees : std::min(e, kMostDegrees);
}

}  // namespace

double ExpectedErrorDegrees(const PixelEvidence& evidence, NormalSet which) {
    if (evidence.lit == 0) return kUnlitDegrees;
    if (!ForestJudges(evidence, which)) return ExpectedErrorDegrees(evidence, kEstimated);
    return LimitDegrees(ForestDegrees(DefaultForest(which), ForestInputsOf(evidence)), evidence);
}

namespace {

// The model over every pixel's evidence, on the threads; the trees take the pixels they judge
// several at a time, with the bits of one at a time.
std::vector<double> ExpectedErrors(std::span<const PixelEvidence> evidence, NormalSet which,
                                   int threads) {
    std::vector<double> expected(evidence.size());
    const ConfidenceForest& forest = DefaultForest(which);
    const int bands = static_cast<int>(std::min<std::size_t>(evidence.size(), 256));
    ParallelForDynamic(0, bands, ResolveThreadCount(threads), [&](int band, int) {
        const std::size_t from = evidence.size() * band / bands;
        const std::size_t to = evidence.size() * (band + 1) / bands;
        constexpr int kBatch = 64;
        ForestInputs inputs[kBatch] = {};
        std::size_t pixel[kBatch];
        double degrees[kBatch];
        int waiting = 0;
        const auto judge = [&] {
            ForestDegreesOf(forest, inputs, waiting, degrees);
            for (int k = 0; k < waiting; ++k)
                expected[pixel[k]] = LimitDegrees(degrees[k], evidence[pixel[k]]);
            waiting = 0;
        };
        for (std::size_t i = from; i < to; ++i) {
            if (!ForestJudges(evidence[i], which)) {
                expected[i] = ExpectedErrorDegrees(evidence[i], which);
                continue;
            }
            inputs[waiting] = ForestInputsOf(evidence[i]);
            pixel[waiting++] = i;
            if (waiting == kBatch) judge();
        }
        judge();
    });
    return expected;
}

// Whether the trees split on the sensitivities (sensitivity and noiseAngle).
bool ForestWeighsSensitivity(const ConfidenceForest& forest) {
    const std::size_t splits = static_cast<std::size_t>(forest.trees) * ((1u << forest.depth) - 1);
    for (std::size_t i = 0; i < splits; ++i)
        if (forest.thresholds[i] != HUGE_VAL && (ForestInputIsFeature(forest.features[i], 4) ||
                                                 ForestInputIsFeature(forest.features[i], 11)))
            return true;
    return false;
}

}  // namespace

EvidenceScope ScopeOf(const ConfidenceCoefficients& c) {
    EvidenceScope scope;
    scope.sensitivity = c[5] != 0.0 || c[12] != 0.0;
    return scope;
}

// The weighted sum rates only shadowed pixels, through their shadow features alone.
EvidenceScope ScopeOf(NormalSet which) {
    EvidenceScope scope;
    scope.sensitivity = ForestWeighsSensitivity(DefaultForest(which));
    return scope;
}

std::vector<double> ExpectedErrorMap(const CTevraView& view, NormalSet which, int threads) {
    ExpectedErrorMaps maps = ComputeExpectedErrorMaps(view, which == NormalSet::Estimated,
                                                      which == NormalSet::Updated, {}, threads);
    return which == NormalSet::Estimated ? std::move(maps.estimated) : std::move(maps.updated);
}

ExpectedErrorMaps ComputeExpectedErrorMaps(const CTevraView& view, bool estimated, bool updated,
                                           const std::vector<std::uint8_t>& inside, int threads,
                                           bool summarise) {
    // Only what the coefficients of the maps weigh.
    EvidenceScope scope{false, false};
    for (const auto& [wanted, which] :
         {std::pair{estimated, NormalSet::Estimated}, {updated, NormalSet::Updated}})
        if (wanted) scope.sensitivity |= ScopeOf(which).sensitivity;
    EvidenceMaps evidence = GatherEvidenceMaps(view, estimated, updated, scope, threads);
    ExpectedErrorMaps maps;
    const auto records = [](const EvidenceBlock& block) { return block.Records(); };
    if (estimated) {
        maps.estimated = ExpectedErrors(records(evidence.estimated), NormalSet::Estimated, threads);
        if (summarise)
            maps.estimatedSummary =
                SummariseConfidence(maps.estimated, records(evidence.estimated), inside);
        evidence.estimated = {};
    }
    if (updated) {
        maps.updated = ExpectedErrors(records(evidence.updated), NormalSet::Updated, threads);
        if (summarise)
            maps.updatedSummary =
                SummariseConfidence(maps.updated, records(evidence.updated), inside);
    }
    return maps;
}

ConfidenceSummary SummariseConfidence(const std::vector<double>& expected,
                                      std::span<const PixelEvidence> evidence,
                                      const std::vector<std::uint8_t>& inside) {
    ConfidenceSummary s;
    std::size_t n1 = 0, n2 = 0, n5 = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const bool counted = inside.empty() ? (i < evidence.size() && evidence[i].lit >= 3)
                                            : (i < inside.size() && inside[i] != 0);
        if (!counted) continue;
        ++s.pixels;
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
