// The refinement where fewer than three lights reach a pixel, on a rendered sphere.
#include "robust/robust_refine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "robust/robust_estimate.h"

namespace tevra::robust {
namespace {

constexpr int kSize = 80;

double AngleDegrees(const Vec3& a, const Vec3& b) {
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::acos(std::fmin(1.0, std::fmax(-1.0, dot))) * 180.0 / M_PI;
}

// A sphere of one colour under three lights 50° from the axis, exact Lambertian bytes: a wide
// rim where one or two of the lights are in attached shadow.
TEST(RobustRefine, TwoLitPixelsTakeTheNeighboursAlbedoAndTheirTwoLightSolution) {
    std::vector<Vec3> lights;
    for (int i = 0; i < 3; ++i) {
        const double azimuth = 2.0 * M_PI * i / 3.0 + 0.3;
        lights.push_back(Vec3{{std::sin(0.87) * std::cos(azimuth),
                               std::sin(0.87) * std::sin(azimuth), std::cos(0.87)}});
    }
    const double albedo[3] = {180.0, 140.0, 100.0};
    std::vector<std::vector<PixelTriple>> images(3, std::vector<PixelTriple>(kSize * kSize));
    std::vector<Vec3> truth(kSize * kSize);
    std::vector<std::uint8_t> sphere(kSize * kSize, 0);
    for (int x = 0; x < kSize; ++x)
        for (int y = 0; y < kSize; ++y) {
            const double u = (x + 0.5) / (kSize / 2.0) - 1.0;
            const double v = (y + 0.5) / (kSize / 2.0) - 1.0;
            if (u * u + v * v >= 0.9) continue;
            const std::size_t at = static_cast<std::size_t>(x) * kSize + y;
            truth[at] = Vec3{{u, v, std::sqrt(1.0 - u * u - v * v)}};
            sphere[at] = 1;
            for (int i = 0; i < 3; ++i) {
                const Vec3& l = lights[static_cast<std::size_t>(i)];
                const double s = std::fmax(0.0, l[0] * u + l[1] * v + l[2] * truth[at][2]);
                for (int c = 0; c < 3; ++c)
                    images[static_cast<std::size_t>(i)][at][c] =
                        static_cast<std::uint8_t>(std::lround(albedo[c] * s));
            }
        }
    RefineInput input;
    input.width = kSize;
    input.height = kSize;
    for (int i = 0; i < 3; ++i) input.images[i] = images[static_cast<std::size_t>(i)].data();
    input.lights = MakeLightSet(lights.data(), 3);

    const ModelParameters model;
    std::vector<Vec3> normal(kSize * kSize), estimate(kSize * kSize), albedoMap(kSize * kSize);
    std::vector<std::uint8_t> twoLit(kSize * kSize, 0);
    for (std::size_t at = 0; at < normal.size(); ++at) {
        PixelTriple samples[3] = {images[0][at], images[1][at], images[2][at]};
        EstimateRobustPixel(samples, input.lights, model, normal[at], albedoMap[at]);
        twoLit[at] = sphere[at] &&
                     std::popcount(ClassifyMeasurements(samples, input.lights, model).lit) == 2;
    }
    estimate = normal;
    RefineRobust(input, model, RefineParameters{}, 2, normal.data(), albedoMap.data());

    double before = 0.0, after = 0.0;
    int count = 0;
    for (std::size_t at = 0; at < normal.size(); ++at) {
        if (!twoLit[at]) continue;
        before += AngleDegrees(estimate[at], truth[at]);
        after += AngleDegrees(normal[at], truth[at]);
        ++count;
    }
    ASSERT_GT(count, 300);  // the rim is wide enough to matter
    before /= count;
    after /= count;
    EXPECT_LT(after, 2.0) << "estimate " << before << "°";
    EXPECT_LT(after, 0.25 * before);
}

}  // namespace
}  // namespace tevra::robust
