// The candidate normals of four pixels at once against VoteNormal, bit for bit.
#include "refinement/candidate_lanes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace tevra {
namespace {

TEST(CandidateLanesTest, EveryLevelAgreesWithVoteNormalBitForBit) {
    std::mt19937_64 rng(3);
    const double levels[] = {0, 0, 0, 1, 2, 17, 100, 128, 254, 255};
    const auto component = [&] {
        const double choices[] = {0.0, 1.0, -1.0, 0.5, 1e-9, 3.0, -0.25};
        return rng() % 2 ? choices[rng() % 7] : static_cast<double>(rng() % 2001) / 1000.0 - 1.0;
    };
    int compared = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        Vec3 lights[3];
        for (Vec3& l : lights) l = Vec3{{component(), component(), component()}};
        LightInverse inverse;
        if (!InvertLightTriple(lights[0], lights[1], lights[2], 1e-15, inverse)) continue;
        double intensity[3][3][kCandidateLanes];
        for (auto& channel : intensity)
            for (auto& image : channel)
                for (double& v : image) v = levels[rng() % 10];
        for (const SimdLevel level : {SimdLevel::Scalar, SimdLevel::Sse2, ActiveSimdLevel()}) {
            double normal[3][kCandidateLanes];
            VoteNormalsAcross(inverse, intensity, kCandidateLanes, 1e-15, 10000.0, level, normal);
            for (int l = 0; l < kCandidateLanes; ++l) {
                double lane[3][3];
                for (int k = 0; k < 3; ++k)
                    for (int j = 0; j < 3; ++j) lane[k][j] = intensity[k][j][l];
                Vec3 expected{{10000.0, 10000.0, 10000.0}};
                VoteNormal(inverse, lane, 1e-15, expected);
                for (int r = 0; r < 3; ++r)
                    ASSERT_EQ(std::memcmp(&expected[r], &normal[r][l], sizeof(double)), 0)
                        << "trial " << trial << " lane " << l << " level " << SimdLevelName(level);
            }
        }
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace tevra
