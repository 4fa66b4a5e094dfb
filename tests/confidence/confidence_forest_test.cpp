// The boosted trees: how a split treats its value, a missing one and the leaves, and the pixels
// taken several at a time giving the bits of one at a time.
#include "confidence/confidence_forest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "confidence/confidence_model.h"

namespace tevra {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two trees of depth 2: the first splits input 3 at 0.5, then its left is a leaf (repeated
// below a split at +inf) and its right splits input 0 at 2; the second is one leaf.
constexpr std::uint8_t kFeatures[] = {3, 0, 0, 0, 0, 0};
constexpr double kThresholds[] = {0.5, HUGE_VAL, 2.0, HUGE_VAL, HUGE_VAL, HUGE_VAL};
constexpr double kLeaves[] = {1.0, 1.0, 2.0, 4.0, 0.25, 0.25, 0.25, 0.25};
constexpr ConfidenceForest kSmall{kFeatures, kThresholds,          kLeaves, 2, 2,
                                  0.5,       ForestTarget::Square, 2.0};

TEST(ConfidenceForest, SplitsAtItsThresholds) {
    struct Case {
        const char* name;
        double input3;
        double input0;
        double prediction;  // base + leaf of the first tree + 0.25
    };
    for (const Case& c :
         {Case{"at the threshold", 0.5, 9.0, 1.75}, Case{"below", -1.0, 9.0, 1.75},
          Case{"right, then at the threshold", 0.6, 2.0, 2.75},
          Case{"right, then right", 0.6, 2.5, 4.75}, Case{"infinite", HUGE_VAL, HUGE_VAL, 4.75}}) {
        ForestInputs x{};
        x[3] = c.input3;
        x[0] = c.input0;
        EXPECT_EQ(ForestPrediction(kSmall, x), c.prediction) << c.name;
        // Degrees: the square of the prediction times the scale.
        EXPECT_EQ(ForestDegrees(kSmall, x), 2.0 * c.prediction * c.prediction) << c.name;
    }
}

TEST(ConfidenceForest, AMissingPieceOfEvidenceCountsAsTheLargest) {
    PixelEvidence e;
    e.lit = 5;
    e.unsaturated = 3;
    e.residual = kNaN;
    const ForestInputs x = ForestInputsOf(e);
    EXPECT_EQ(x[0], 0.0);  // lit < 3
    EXPECT_EQ(x[1], 1.0);  // unsaturated < 4
    EXPECT_EQ(x[2], HUGE_VAL);
    for (const double v : x) EXPECT_FALSE(std::isnan(v));
}

// Every count around the groups the pixels are taken in, with missing and infinite inputs
// among them, through both fitted forests.
TEST(ConfidenceForest, PixelsTakenTogetherGiveTheBitsOfOneAtATime) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(0.0, 1.5);
    std::vector<ForestInputs> inputs(70);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        for (double& v : inputs[i]) v = value(random);
        inputs[i][0] = static_cast<double>(3 + i % 8);  // lit
        inputs[i][1] = inputs[i][0];
        if (i % 11 == 5) inputs[i][2 + i % 20] = kNaN;
        if (i % 13 == 6) inputs[i][2 + i % 17] = HUGE_VAL;
    }
    for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
        const ConfidenceForest& forest = DefaultForest(which);
        for (const int count : {0, 1, 7, 8, 9, 16, 63, 64, 65, 70}) {
            std::vector<double> together(static_cast<std::size_t>(count) + 1, -1.0);
            ForestDegreesOf(forest, inputs.data(), count, together.data());
            for (int i = 0; i < count; ++i) {
                const double alone = ForestDegrees(forest, inputs[static_cast<std::size_t>(i)]);
                ASSERT_EQ(std::memcmp(&alone, &together[static_cast<std::size_t>(i)], sizeof alone),
                          0)
                    << count << " pixels, pixel " << i;
            }
            EXPECT_EQ(together[static_cast<std::size_t>(count)], -1.0) << "wrote past the end";
        }
    }
}

// The fitted tables: every split on an input there is, and a split at +inf (a leaf repeated)
// only above copies of one value.
TEST(ConfidenceForest, TheFittedTreesAreWellFormed) {
    for (const NormalSet which : {NormalSet::Estimated, NormalSet::Updated}) {
        const ConfidenceForest& f = DefaultForest(which);
        ASSERT_GT(f.trees, 0);
        ASSERT_GE(f.depth, 1);
        const int splits = (1 << f.depth) - 1;
        for (int t = 0; t < f.trees; ++t)
            for (int i = 0; i < splits; ++i) {
                const std::size_t at = static_cast<std::size_t>(t) * splits + i;
                ASSERT_LT(f.features[at], kForestInputs);
                if (f.thresholds[at] != HUGE_VAL) continue;
                // The leaves under node i: one run of 2^(depth − level) in the last row.
                int first = i, last = i;
                while (first < splits) first = 2 * first + 1, last = 2 * last + 2;
                const double* leaves = f.leaves + static_cast<std::size_t>(t) * (splits + 1);
                for (int k = first; k <= last; ++k)
                    EXPECT_EQ(leaves[k - splits], leaves[first - splits]) << t << " " << i;
            }
    }
}

}  // namespace
}  // namespace tevra
