#include "confidence/confidence_model.h"

#include <algorithm>
#include <cmath>

namespace tevra {

namespace {

constexpr double kMostDegrees = 90.0;

// Fitted by tevra-confidence-study --fit --quantile 0.85 (bench/confidence) on the sets of
// BENCHMARKS.md.
constexpr ConfidenceCoefficients kEstimated{
    {6.1803, 0.0696, 0.8801, 0.0042, 0.1593, 0.6249, 0.1980, -0.5623, 0.0, 0.0679}};
constexpr ConfidenceCoefficients kUpdated{
    {6.2120, -0.1573, 1.1954, -0.1686, 0.3425, -0.1670, 0.0737, -0.5016, 0.0211, 0.1443}};

}  // namespace

std::array<double, kConfidenceTerms> ConfidenceTerms(const PixelEvidence& e) {
    return {{1.0, std::log(e.residual + 0.01), std::log(e.spread + 0.01),
             std::log(e.sensitivity + 0.001), std::log(e.neighbour + 0.01), e.lit < 4 ? 1.0 : 0.0,
             std::log(e.slant + 0.01), std::log(static_cast<double>(std::max(e.lit, 1))),
             e.move < 0.0 ? 0.0 : std::log(e.move + 0.01), std::log(e.setResidual + 0.001)}};
}

const ConfidenceCoefficients& DefaultCoefficients(NormalSet which) {
    return which == NormalSet::Estimated ? kEstimated : kUpdated;
}

double ExpectedErrorDegrees(const PixelEvidence& evidence, const ConfidenceCoefficients& c) {
    if (evidence.lit < 3) return kMostDegrees;
    const auto terms = ConfidenceTerms(evidence);
    double sum = 0.0;
    for (int k = 0; k < kConfidenceTerms; ++k)
        sum += c[static_cast<std::size_t>(k)] * terms[static_cast<std::size_t>(k)];
    const double e = std::exp(sum);
    return std::isnan(e) ? kMostDegrees : std::min(e, kMostDegrees);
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
