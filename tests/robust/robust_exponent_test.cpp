// The set's shading exponent, found from rendered spheres whose exponent is known.
#include "robust/robust_exponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "robust/robust_estimate.h"

namespace tevra::robust {
namespace {

constexpr int kSize = 96;

// A sphere filling the frame lit by n lights around the viewing axis, rendered as
// I = ρ max(0, l · n)^γ plus Gaussian noise of `noise` grey levels, rounded and clipped; the
// background is black.
struct Sphere {
    std::vector<Vec3> lights;
    std::vector<std::vector<PixelTriple>> images;
    std::vector<Vec3> normals;  // (0, 0, 0) outside the sphere

    Sphere(int n, double gamma, double noise) {
        std::mt19937 random(7);
        std::normal_distribution<double> gauss(0.0, noise);
        for (int i = 0; i < n; ++i) {
            const double azimuth = 2.0 * M_PI * i / n;
            const double tilt = 0.6;  // about 34° from the axis
            lights.push_back(Vec3{{std::sin(tilt) * std::cos(azimuth),
                                   std::sin(tilt) * std::sin(azimuth), std::cos(tilt)}});
        }
        const double albedo[3] = {200.0, 150.0, 90.0};
        normals.assign(kSize * kSize, Vec3{});
        images.assign(static_cast<std::size_t>(n), std::vector<PixelTriple>(kSize * kSize));
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) {
                const double u = (x + 0.5) / (kSize / 2.0) - 1.0;
                const double v = (y + 0.5) / (kSize / 2.0) - 1.0;
                if (u * u + v * v >= 0.95) continue;
                const std::size_t at = static_cast<std::size_t>(x) * kSize + y;
                const Vec3 normal{{u, v, std::sqrt(1.0 - u * u - v * v)}};
                normals[at] = normal;
                for (int i = 0; i < n; ++i) {
                    const Vec3& l = lights[static_cast<std::size_t>(i)];
                    const double s = l[0] * normal[0] + l[1] * normal[1] + l[2] * normal[2];
                    const double shading = s > 0.0 ? std::pow(s, gamma) : 0.0;
                    for (int c = 0; c < 3; ++c) {
                        const double value = std::lround(albedo[c] * shading + gauss(random));
                        images[static_cast<std::size_t>(i)][at][c] =
                            static_cast<std::uint8_t>(std::fmin(255.0, std::fmax(0.0, value)));
                    }
                }
            }
    }

    RefineInput Input() const {
        RefineInput input;
        input.width = kSize;
        input.height = kSize;
        for (std::size_t i = 0; i < images.size(); ++i) input.images[i] = images[i].data();
        input.lights = MakeLightSet(lights.data(), static_cast<int>(lights.size()));
        return input;
    }

    // Mean angular error (degrees) of the estimate under `model` over the sphere.
    double MeanError(const ModelParameters& model) const {
        const RefineInput input = Input();
        double sum = 0.0;
        int count = 0;
        PixelTriple samples[kMaxLights];
        for (std::size_t at = 0; at < normals.size(); ++at) {
            if (normals[at][2] == 0.0) continue;
            for (std::size_t i = 0; i < images.size(); ++i) samples[i] = images[i][at];
            Vec3 normal, albedo;
            EstimateRobustPixel(samples, input.lights, model, normal, albedo);
            const double dot = normal[0] * normals[at][0] + normal[1] * normals[at][1] +
                               normal[2] * normals[at][2];
            sum += std::acos(std::fmin(1.0, dot)) * 180.0 / M_PI;
            ++count;
        }
        return sum / count;
    }
};

TEST(ShadingExponent, FindsTheExponentOfTheRendering) {
    const struct {
        int lights;
        double gamma;
        double noise;
        double expected;
        double tolerance;
    } cases[] = {
        {8, 1.0, 0.0, 1.0, 0.0},   // exact Lambert: exactly 1
        {8, 1.0, 2.0, 1.0, 0.0},   // noise alone does not move it off Lambert's law
        {8, 1.2, 0.0, 1.2, 0.02},  // a surface that darkens towards grazing light
        {10, 1.15, 1.0, 1.15, 0.02}, {8, 0.9, 0.0, 0.9, 0.02},  // one that stays brighter
        {4, 1.2, 0.0, 1.0, 0.0},  // four lights: never enough redundancy to tell
    };
    for (const auto& c : cases) {
        const Sphere sphere(c.lights, c.gamma, c.noise);
        const double found = EstimateShadingExponent(sphere.Input(), ModelParameters{}, 1);
        EXPECT_NEAR(found, c.expected, c.tolerance)
            << c.lights << " lights, γ " << c.gamma << ", noise " << c.noise;
    }
}

TEST(ShadingExponent, TheFoundExponentGivesBetterNormals) {
    const Sphere sphere(8, 1.2, 1.0);
    ModelParameters model;
    model.response = Response(EstimateShadingExponent(sphere.Input(), model, 1));
    const double lambert = sphere.MeanError(ModelParameters{});
    const double fitted = sphere.MeanError(model);
    EXPECT_LT(fitted, 0.5 * lambert) << "Lambert " << lambert << "°, fitted " << fitted << "°";
}

TEST(ShadingExponent, SameForEveryThreadCount) {
    const Sphere sphere(8, 1.2, 2.0);
    const double one = EstimateShadingExponent(sphere.Input(), ModelParameters{}, 1);
    for (const int threads : {2, 3, 8})
        EXPECT_EQ(EstimateShadingExponent(sphere.Input(), ModelParameters{}, threads), one);
}

TEST(ShadingExponent, ResponseReadsLinearlyAndRoundTripsTheAlbedo) {
    const Response lambert;
    for (int v = 0; v < 256; ++v) EXPECT_EQ(lambert(static_cast<std::uint8_t>(v)), v);
    EXPECT_EQ(lambert.ToStored(123.25), 123.25);
    const Response darker(1.25);
    EXPECT_EQ(darker(0), 0.0);
    EXPECT_NEAR(darker(255), 255.0, 1e-12);
    EXPECT_GT(darker(64), 64.0);  // dim values read brighter, as the model needs
    EXPECT_NEAR(darker.FromStored(darker.ToStored(77.0)), 77.0, 1e-9);
    EXPECT_EQ(darker.ToStored(0.0), 0.0);
    EXPECT_EQ(darker.ToStored(-3.0), -3.0);  // left to StoredAlbedo to refuse
}

}  // namespace
}  // namespace tevra::robust
