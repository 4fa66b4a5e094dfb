// Height maps from normals: known surfaces come back, both integrators agree where they
// should, and the results repeat bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "io/formats/mask_file.h"
#include "io/formats/normal_file.h"
#include "support/needed_data.h"
#include "surface/height_map.h"
#include "surface_fixtures.h"

namespace tevra::surface {
namespace {

using testing::RelativeRmsError;
using testing::SphereField;
using testing::UniformField;

constexpr Integrator kBoth[] = {Integrator::FrankotChellappa, Integrator::Poisson};

double MaxDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

TEST(IntegrationTest, SphereComesBackUpToAConstant) {
    // Radius 40 in a 160 × 120 frame, off centre so that the borders are at different
    // distances.
    const double cx = 70.0, cy = 58.0, r = 40.0;
    std::vector<double> truth;
    const NormalField field = SphereField(160, 120, cx, cy, r, truth);
    std::vector<std::uint8_t> interior(field.PixelCount(), 0);
    for (int y = 0; y < field.height; ++y)
        for (int x = 0; x < field.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            interior[field.Index(x, y)] = dx * dx + dy * dy < 0.81 * r * r;  // r < 0.9 R
        }
    for (Integrator integrator : kBoth) {
        SCOPED_TRACE(IntegratorName(integrator));
        const HeightMap map = IntegrateNormals(field, integrator);
        const double whole = RelativeRmsError(map.heights, truth, field.domain);
        const double inner = RelativeRmsError(map.heights, truth, interior);
        std::cout << "sphere R=40, " << IntegratorName(integrator)
                  << ": relative RMS error, whole disc " << whole << ", inside 0.9 R " << inner
                  << ", slopes limited " << map.limitedPixels << "\n";
        EXPECT_LT(whole, 0.03);
        EXPECT_LT(inner, 0.02);
        // Height grows toward the viewer: the centre is the top.
        const std::size_t centre = field.Index(70, 58);
        for (std::size_t i = 0; i < map.heights.size(); ++i)
            if (field.domain[i]) {
                ASSERT_LE(map.heights[i], map.heights[centre] + 1e-9);
            }
        for (std::size_t i = 0; i < map.heights.size(); ++i)
            if (!field.domain[i]) {
                ASSERT_EQ(map.heights[i], 0.0);
            }
    }
}

TEST(IntegrationTest, TiltedPlaneGivesThePlane) {
    // n ∝ (0.25, −0.35, 1): h = −0.25 x + 0.35 y + c, on the full frame and on a disc.
    const double length = std::sqrt(0.25 * 0.25 + 0.35 * 0.35 + 1.0);
    const Vec3 normal{{0.25 / length, -0.35 / length, 1.0 / length}};
    NormalField disc = UniformField(40, 30, normal);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            disc.domain[disc.Index(x, y)] = (x - 20) * (x - 20) + (y - 14) * (y - 14) < 100;
    const NormalField frames[] = {UniformField(40, 30, normal), disc};
    for (Integrator integrator : kBoth)
        for (const NormalField& field : frames) {
            SCOPED_TRACE(IntegratorName(integrator));
            const HeightMap map = IntegrateNormals(field, integrator);
            std::vector<double> plane(field.PixelCount(), 0.0);
            for (int y = 0; y < field.height; ++y)
                for (int x = 0; x < field.width; ++x)
                    plane[field.Index(x, y)] = -0.25 * x + 0.35 * y;
            // Fourier integration of the disc sees the step from the plane to the flat
            // background, so only the full frame is exact for it.
            if (integrator == Integrator::FrankotChellappa && &field == &frames[1]) continue;
            EXPECT_LT(RelativeRmsError(map.heights, plane, field.domain), 1e-10);
        }
}

TEST(IntegrationTest, BothIntegratorsAgreeOnAFullFrame) {
    // Any field, integrable or not: on a full frame both solve the same least-squares problem.
    NormalField field = UniformField(37, 23, Vec3{{0.0, 0.0, 1.0}});
    for (int y = 0; y < field.height; ++y)
        for (int x = 0; x < field.width; ++x)
            field.normals[field.Index(x, y)] =
                Vec3{{0.3 * std::sin(0.4 * x + y), 0.2 * std::cos(0.3 * x * y), 1.0}};
    const HeightMap fourier = IntegrateNormals(field, Integrator::FrankotChellappa);
    const HeightMap poisson = IntegrateNormals(field, Integrator::Poisson);
    EXPECT_LT(MaxDifference(fourier.heights, poisson.heights), 1e-8);
}

TEST(IntegrationTest, SeparatePartsAreEachSolvedWithMeanZero) {
    // Two spheres apart: the Poisson solve recovers each, each with mean height 0.
    std::vector<double> truthA, truthB;
    NormalField field = SphereField(90, 40, 20.0, 20.0, 15.0, truthA);
    const NormalField other = SphereField(90, 40, 65.0, 20.0, 12.0, truthB);
    for (std::size_t i = 0; i < field.PixelCount(); ++i)
        if (other.domain[i]) {
            field.normals[i] = other.normals[i];
            field.domain[i] = 1;
        }
    const HeightMap map = IntegrateNormals(field, Integrator::Poisson);
    std::vector<std::uint8_t> left(field.PixelCount(), 0), right(field.PixelCount(), 0);
    double sumLeft = 0.0, sumRight = 0.0;
    for (std::size_t i = 0; i < field.PixelCount(); ++i) {
        if (!field.domain[i]) continue;
        const bool isLeft = static_cast<int>(i % 90) < 45;
        (isLeft ? left : right)[i] = 1;
        (isLeft ? sumLeft : sumRight) += map.heights[i];
    }
    EXPECT_NEAR(sumLeft, 0.0, 1e-8);
    EXPECT_NEAR(sumRight, 0.0, 1e-8);
    EXPECT_LT(RelativeRmsError(map.heights, truthA, left), 0.04);
    EXPECT_LT(RelativeRmsError(map.heights, truthB, right), 0.04);
}

TEST(IntegrationTest, SinglePixelPartsGetHeightZero) {
    NormalField field = UniformField(5, 5, Vec3{{0.6, 0.0, 0.8}});
    field.domain.assign(field.PixelCount(), 0);
    field.domain[field.Index(1, 1)] = 1;
    field.domain[field.Index(3, 3)] = 1;
    const HeightMap map = IntegrateNormals(field, Integrator::Poisson);
    for (double h : map.heights) EXPECT_EQ(h, 0.0);
}

TEST(IntegrationTest, ResultsRepeatBitForBit) {
    std::vector<double> truth;
    const NormalField field = SphereField(64, 48, 30.0, 25.0, 18.0, truth);
    for (Integrator integrator : kBoth) {
        const HeightMap first = IntegrateNormals(field, integrator);
        const HeightMap second = IntegrateNormals(field, integrator);
        EXPECT_EQ(first.heights, second.heights) << IntegratorName(integrator);
    }
}

// The measured normals of the real ball: both integrators give a dome over its mask.
TEST(IntegrationTest, RealBallNormalsGiveADome) {
    const std::filesystem::path folder = tevra::testing::RealDataFolder() / "diligent_ball";
    TEVRA_NEED(tevra::testing::MissingPath({folder / "diligent_ball.640.480.gtnormal.tev",
                                            folder / "diligent_ball.mask.640.480.uchar"}));
    NormalField field;
    field.width = 640;
    field.height = 480;
    field.normals =
        ReadNormalFileRows((folder / "diligent_ball.640.480.gtnormal.tev").string(), 640, 480);
    field.domain = ReadMaskDomain((folder / "diligent_ball.mask.640.480.uchar").string(), 640, 480);
    // Its silhouette is a circle: fit the centre and radius from the mask's area.
    double sx = 0.0, sy = 0.0, count = 0.0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (field.domain[field.Index(x, y)]) {
                sx += x + 0.5;
                sy += y + 0.5;
                count += 1.0;
            }
    const double cx = sx / count, cy = sy / count, r = std::sqrt(count / 3.141592653589793);
    std::vector<double> truth(field.PixelCount(), 0.0);
    std::vector<std::uint8_t> interior(field.PixelCount(), 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double rr = (dx * dx + dy * dy) / (r * r);
            truth[field.Index(x, y)] = r * std::sqrt(std::max(0.0, 1.0 - rr));
            interior[field.Index(x, y)] = field.domain[field.Index(x, y)] && rr < 0.81;
        }
    for (Integrator integrator : kBoth) {
        const HeightMap map = IntegrateNormals(field, integrator);
        const double inner = RelativeRmsError(map.heights, truth, interior);
        std::cout << "diligent_ball ground truth, " << IntegratorName(integrator)
                  << ": relative RMS error against a sphere of radius " << r
                  << " inside 0.9 R: " << inner << "\n";
        EXPECT_LT(inner, 0.05) << IntegratorName(integrator);
    }
}

}  // namespace
}  // namespace tevra::surface
