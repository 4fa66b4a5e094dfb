// The robust estimate of one pixel on constructed measurements.
#include "robust/robust_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tevra::robust {
namespace {

// The true surface of every case: a tilted normal and a colour albedo.
const Vec3 kNormal{{3.0 / 13.0, 4.0 / 13.0, 12.0 / 13.0}};
const Vec3 kAlbedo{{120.0, 200.0, 80.0}};

// A light whose shading l · n is exactly `shading` in real arithmetic: x and y chosen, z solved.
Vec3 LightWithShading(double x, double y, double shading) {
    return Vec3{{x, y, (13.0 * shading - 3.0 * x - 4.0 * y) / 12.0}};
}

// Lights around the viewing axis with shadings 1, 0.75 or 0.5, so that every channel value
// ρ · (l · n) is a whole grey level: exact Lambertian bytes.
std::vector<Vec3> Lights(int n) {
    const double shadings[] = {1.0, 0.75, 0.5};
    const double xs[] = {0.0, 0.5, -0.5, 0.3, -0.4, 0.6, -0.2, 0.1, -0.6, 0.45};
    const double ys[] = {0.0, 0.1, 0.4, -0.5, -0.3, 0.5, 0.6, -0.6, 0.0, -0.2};
    std::vector<Vec3> lights;
    for (int i = 0; i < n; ++i) lights.push_back(LightWithShading(xs[i], ys[i], shadings[i % 3]));
    return lights;
}

std::vector<PixelTriple> Lambertian(const std::vector<Vec3>& lights) {
    std::vector<PixelTriple> samples;
    for (const Vec3& l : lights) {
        const double shading = l[0] * kNormal[0] + l[1] * kNormal[1] + l[2] * kNormal[2];
        PixelTriple s;
        for (int c = 0; c < 3; ++c)
            s[c] = static_cast<std::uint8_t>(std::lround(kAlbedo[c] * shading));
        samples.push_back(s);
    }
    return samples;
}

struct Result {
    PixelFit fit;
    Vec3 normal;
    Vec3 albedo;
};

Result Estimate(const std::vector<Vec3>& lights, const std::vector<PixelTriple>& samples) {
    const LightSet set = MakeLightSet(lights.data(), static_cast<int>(lights.size()));
    Result result;
    result.fit =
        EstimateRobustPixel(samples.data(), set, ModelParameters{}, result.normal, result.albedo);
    return result;
}

void ExpectTruth(const Result& result) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(result.normal[k], kNormal[k], 1e-13) << "component " << k;
        EXPECT_NEAR(result.albedo[k], kAlbedo[k], 1e-11) << "channel " << k;
    }
}

TEST(RobustEstimate, ExactLambertianDataGiveTheTrueNormalAndAlbedo) {
    for (const int n : {3, 4, 6, 10}) {
        SCOPED_TRACE(n);
        const std::vector<Vec3> lights = Lights(n);
        const Result result = Estimate(lights, Lambertian(lights));
        EXPECT_EQ(result.fit, PixelFit::Robust);
        ExpectTruth(result);
    }
}

// Measurements among six that break the model; the other four decide alone.
TEST(RobustEstimate, OutliersAmongSixAreRejected) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, PixelTriple>> replaced;
    };
    const Case cases[] = {
        {"cast shadow", {{1, PixelTriple{{0, 0, 0}}}}},
        {"clipped", {{4, PixelTriple{{255, 255, 255}}}}},
        {"one shadowed and one clipped",
         {{1, PixelTriple{{0, 0, 0}}}, {4, PixelTriple{{255, 255, 120}}}}},
        {"highlight below the clipping level", {{2, PixelTriple{{200, 250, 190}}}}},
    };
    const std::vector<Vec3> lights = Lights(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PixelTriple> samples = Lambertian(lights);
        for (const auto& [index, value] : c.replaced)
            samples[static_cast<std::size_t>(index)] = value;
        const Result result = Estimate(lights, samples);
        EXPECT_EQ(result.fit, PixelFit::Robust);
        ExpectTruth(result);
    }
}

TEST(RobustEstimate, NonFiniteLightsGiveNoMeasurement) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Vec3 broken :
         {Vec3{{nan, 0.0, 1.0}}, Vec3{{0.0, inf, 1.0}}, Vec3{{0.0, 0.0, -inf}}}) {
        std::vector<Vec3> lights = Lights(5);
        std::vector<PixelTriple> samples = Lambertian(lights);
        lights.push_back(broken);
        samples.push_back(PixelTriple{{90, 90, 90}});
        const Result result = Estimate(lights, samples);
        ExpectTruth(result);
    }
}

// Whatever the inputs, the maps get a unit normal or (0, 0, 1) and albedos in [1, 255] or 0.
TEST(RobustEstimate, ExtremeInputsGiveDefinedResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::vector<Vec3> lights;
        std::vector<PixelTriple> samples;
    };
    const PixelTriple grey{{100, 100, 100}};
    const Case cases[] = {
        {"all lights not a number",
         {Vec3{{nan, nan, nan}}, Vec3{{nan, 0, 1}}, Vec3{{0, nan, 1}}},
         {grey, grey, grey}},
        {"huge lights",
         {Vec3{{huge, 0, 0}}, Vec3{{0, huge, 0}}, Vec3{{0, 0, huge}}},
         {grey, grey, grey}},
        {"tiny lights",
         {Vec3{{1e-300, 0, 0}}, Vec3{{0, 1e-300, 0}}, Vec3{{0, 0, 1e-300}}},
         {grey, grey, grey}},
        {"identical lights",
         {Vec3{{0, 0, 1}}, Vec3{{0, 0, 1}}, Vec3{{0, 0, 1}}},
         {grey, grey, grey}},
        {"black pixel", Lights(4), std::vector<PixelTriple>(4)},
        {"all clipped", Lights(4), std::vector<PixelTriple>(4, PixelTriple{{255, 255, 255}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = Estimate(c.lights, c.samples);
        const Vec3& n = result.normal;
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        EXPECT_NEAR(length, 1.0, 1e-12);
        for (int k = 0; k < 3; ++k) {
            const double a = result.albedo[k];
            EXPECT_TRUE(a == 0.0 || (a >= 1.0 && a <= 255.0)) << a;
        }
        if (result.fit == PixelFit::None) {
            EXPECT_EQ(n[2], 1.0);
            EXPECT_EQ(result.albedo[0] + result.albedo[1] + result.albedo[2], 0.0);
        }
    }
}

// Three lights and one in shadow: one pixel cannot know better than the boundary of the shadow,
// so the dark value is used as it stands (the refinement asks the neighbours).
TEST(RobustEstimate, ThreeLightsWithAShadowFallBackToAllThree) {
    const std::vector<Vec3> lights = Lights(3);
    std::vector<PixelTriple> samples = Lambertian(lights);
    samples[2] = PixelTriple{{0, 0, 0}};
    const Result result = Estimate(lights, samples);
    EXPECT_EQ(result.fit, PixelFit::Fallback);
    const Vec3& l = lights[2];
    EXPECT_NEAR(l[0] * result.normal[0] + l[1] * result.normal[1] + l[2] * result.normal[2], 0.0,
                1e-12);
}

// One normal for three channels: a channel counts by its albedo, so that the errors of a dark
// channel (here one grey level up or down in turn, a large share of its values) barely move the
// normal that the bright channel fixes (by 0.05°; read as a channel sum, by 1.2°).
TEST(RobustEstimate, ADarkChannelCountsByItsAlbedo) {
    const std::vector<Vec3> lights = Lights(6);
    std::vector<PixelTriple> samples;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const Vec3& l = lights[i];
        const double shading = l[0] * kNormal[0] + l[1] * kNormal[1] + l[2] * kNormal[2];
        const int step = i % 2 ? 1 : -1;
        const auto dark = static_cast<std::uint8_t>(std::lround(8.0 * shading) + step);
        samples.push_back(
            PixelTriple{{static_cast<std::uint8_t>(std::lround(200.0 * shading)), dark, dark}});
    }
    const Result result = Estimate(lights, samples);
    EXPECT_EQ(result.fit, PixelFit::Robust);
    const Vec3& n = result.normal;
    const double cosine = n[0] * kNormal[0] + n[1] * kNormal[1] + n[2] * kNormal[2];
    EXPECT_LT(std::acos(std::fmin(1.0, cosine)) * 180.0 / M_PI, 0.1);
}

TEST(RobustEstimate, ChannelWeightsFollowTheAlbedo) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3 rho;
        Vec3 weights;
    };
    const Case cases[] = {
        {"grey", Vec3{{50.0, 50.0, 50.0}}, Vec3{{1.0, 1.0, 1.0}}},
        {"colour", Vec3{{100.0, 50.0, 0.0}}, Vec3{{2.0, 1.0, 0.0}}},
        {"black", Vec3{{0.0, 0.0, 0.0}}, Vec3{{1.0, 1.0, 1.0}}},
        {"a negative channel", Vec3{{100.0, -1.0, 10.0}}, Vec3{{1.0, 1.0, 1.0}}},
        {"not a number", Vec3{{nan, 10.0, 10.0}}, Vec3{{1.0, 1.0, 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 weights = ChannelWeights(c.rho);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(weights[k], c.weights[k]);
    }
}

}  // namespace
}  // namespace tevra::robust
