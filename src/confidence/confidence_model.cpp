#include "confidence/confidence_model.h"

#include <algorithm>
#include <cmath>

namespace tevra {

namespace {

// Fitted by tevra-confidence-study --fit --pinball 0.9 --quantile 0.9 (bench/confidence) on
// the sets of BENCHMARKS.md. The fit sets some weights to zero: on these sets the residual
// (taken up by the spread and the fit angle), the sensitivity, the move, the set's residual and
// the saturated count added nothing that the others did not say, and the updated normals'
// neighbours agree too well to tell anything.
constexpr ConfidenceCoefficients kEstimated{
    {0.8864, 0.0, 34.9846, 21.1444, 1.3624, 0.0, 0.0, 0.0, 0.6856, 3.6415, 0.0}};
constexpr ConfidenceCoefficients kUpdated{
    {1.1587, 0.0, 36.6487, 18.0030, 0.0, 0.0, 0.0, 0.0, 0.5479, 1.7479, 0.0}};

}  // namespace

std::array<double, kConfidenceFeatures> ConfidenceFeatures(const PixelEvidence& e) {
    return {{e.residual, e.spread, e.fitAngle, e.neighbour, e.sensitivity,
             e.move < 0.0 ? 0.0 : e.move, e.setResidual, e.slant, e.lit < 4 ? 1.0 : 0.0,
             static_cast<double>(e.saturated)}};
}

const ConfidenceCoefficients& DefaultCoefficients(NormalSet which) {
    return which == NormalSet::Estimated ? kEstimated : kUpdated;
}

double ExpectedErrorDegrees(const PixelEvidence& evidence, const ConfidenceCoefficients& c) {
    const auto f = ConfidenceFeatures(evidence);
    double e = c[0];
    for (int k = 0; k < kConfidenceFeatures; ++k)
        e += c[static_cast<std::size_t>(k + 1)] * f[static_cast<std::size_t>(k)];
    if (evidence.unsaturated < 4) e += kUncheckedFloorDegrees;
    return std::isnan(e) ? kMostDegrees : std::clamp(e, 0.0, kMostDegrees);
}

std::vector<double> ExpectedErrorMap(const CTevraView& view, NormalSet which, int threads) {
    const std::vector<PixelEvidence> evidence = GatherEvidence(view, which, threads);
    std::vector<double> expected(evidence.size());
    const ConfidenceCoefficients& c = DefaultCoefficients(which);
    for (std::size_t i = 0; i < evidence.size(); ++i)
        expected[i] = ExpectedErrorDegrees(evidence[i], c);
    return expected;
}

ConfidenceSummary SummariseConfidence(const std::vector<double>& expected,
                                      const std::vector<PixelEvidence>& evidence,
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
