// The robust estimate of several pixels per instruction against EstimateRobustPixel, bit for bit,
// at every instruction level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "robust/robust_estimate.h"

namespace tevra::robust {
namespace {

// Pixels of a shaded surface with noise, highlights, shadows and clipped values, so that lanes
// side by side take different steps: some stop reweighting early, some late, some fall back to
// the unclipped measurements or find no normal at all.
std::vector<PixelTriple> RandomPixels(std::mt19937_64& rng, const LightSet& set, int count) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<PixelTriple> pixels;
    for (int p = 0; p < count; ++p) {
        Vec3 n{{unit(rng) - 0.5, unit(rng) - 0.5, 0.3 + unit(rng)}};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; ++k) n[k] /= length;
        const double albedo = rng() % 10 == 0 ? 2.0 : 40.0 + 300.0 * unit(rng);
        const int kind = static_cast<int>(rng() % 6);
        for (int i = 0; i < set.n; ++i) {
            const Vec3& l = set.lights[i];
            const double shading = std::max(0.0, l[0] * n[0] + l[1] * n[1] + l[2] * n[2]);
            PixelTriple s;
            for (int c = 0; c < 3; ++c) {
                double v = albedo * (0.6 + 0.2 * c) * shading + 3.0 * (unit(rng) - 0.5);
                if (kind == 1 && i == static_cast<int>(rng() % set.n)) v += 120.0;  // highlight
                if (kind == 2 && rng() % 3 == 0) v = 2.0 * unit(rng);               // shadow
                s[c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
            if (kind == 3 && rng() % 4 == 0) s = PixelTriple{{255, 255, 255}};
            if (kind == 4) s = PixelTriple{{0, 0, static_cast<std::uint8_t>(rng() % 3)}};
            pixels.push_back(s);
        }
    }
    return pixels;
}

TEST(RobustLanesTest, EveryLevelAgreesWithTheOnePixelEstimateBitForBit) {
    std::vector<SimdLevel> levels = {SimdLevel::Scalar, SimdLevel::Sse2};
    if (ActiveSimdLevel() >= SimdLevel::Avx2) levels.push_back(SimdLevel::Avx2);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 120; ++trial) {
        const int n = 3 + trial % 14;
        std::vector<Vec3> lights;
        for (int i = 0; i < n; ++i) {
            const double polar = 1.1 * unit(rng), azimuth = 6.283 * unit(rng);
            const double strength = 0.8 + 0.4 * unit(rng);
            lights.push_back(
                Vec3{{strength * std::sin(polar) * std::cos(azimuth),
                      strength * std::sin(polar) * std::sin(azimuth), strength * std::cos(polar)}});
        }
        if (trial % 7 == 0) lights[1][0] = std::numeric_limits<double>::quiet_NaN();
        const LightSet set = MakeLightSet(lights.data(), n);
        ModelParameters parameters;
        if (trial % 3 == 1) parameters.response = Response(1.15);
        if (trial % 4 == 2) {
            parameters.leastSquares = true;
            parameters.shadowRelative = 0.0;
        }
        const int count = 1 + static_cast<int>(rng() % 23);  // whole and partly filled blocks
        const std::vector<PixelTriple> pixels = RandomPixels(rng, set, count);
        std::vector<Vec3> expectedNormal(count), expectedAlbedo(count);
        std::vector<PixelFit> expectedFit(count);
        for (int p = 0; p < count; ++p)
            expectedFit[p] = EstimateRobustPixel(pixels.data() + p * n, set, parameters,
                                                 expectedNormal[p], expectedAlbedo[p]);
        for (const SimdLevel level : levels) {
            std::vector<Vec3> normal(count), albedo(count);
            std::vector<PixelFit> fit(count);
            EstimateRobustPixels(pixels.data(), count, set, parameters, level, normal.data(),
                                 albedo.data(), fit.data());
            for (int p = 0; p < count; ++p) {
                EXPECT_EQ(fit[p], expectedFit[p]) << "trial " << trial << " pixel " << p;
                EXPECT_EQ(std::memcmp(&normal[p], &expectedNormal[p], sizeof(Vec3)), 0)
                    << "trial " << trial << " pixel " << p << " level " << SimdLevelName(level);
                EXPECT_EQ(std::memcmp(&albedo[p], &expectedAlbedo[p], sizeof(Vec3)), 0)
                    << "trial " << trial << " pixel " << p << " level " << SimdLevelName(level);
            }
        }
    }
}

}  // namespace
}  // namespace tevra::robust
