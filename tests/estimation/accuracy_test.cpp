// How close Compute comes to known normals: generated noise-free scenes, where 8-bit rounding
// is the only error (every method on the real sets: tests/evaluation/method_accuracy_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "estimation/median_triple.h"
#include "estimation_fixture.h"
#include "support/recording_window.h"

namespace tevra {
namespace {

using testing::AngleDegrees;
using testing::RecordingWindow;

// Frobenius norm of the inverse of the matrix with rows a, b, c (an upper bound of its
// 2-norm), from the cofactors.
double InverseNorm(const Vec3& a, const Vec3& b, const Vec3& c) {
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    const Vec3* rows[3] = {&a, &b, &c};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3& r1 = *rows[(i + 1) % 3];
            const Vec3& r2 = *rows[(i + 2) % 3];
            const double cofactor =
                r1[(j + 1) % 3] * r2[(j + 2) % 3] - r1[(j + 2) % 3] * r2[(j + 1) % 3];
            sum += cofactor * cofactor;
        }
    return std::sqrt(sum) / std::fabs(det);
}

// Rounding to 8 bits moves each intensity by at most 1/2, so the intensity vector I of a
// channel with albedo ρ by |e| ≤ √3 / 2, and its solve s = M⁻¹ I = ρ n + M⁻¹ e by at most
// ‖M⁻¹‖ √3 / 2. Its direction is then within asin(‖M⁻¹‖ √3 / (2 ρ)) of n. The merged normal
// is a positive blend of the channel directions, so it stays inside the widest of these cones,
// the one of the smallest albedo. M is the pixel's chosen triple; the bound holds wherever all
// lights shine on the surface (elsewhere a shadowed image breaks the linear model).
TEST(AccuracyTest, NoiseFreeSceneIsWithinTheQuantisationBound) {
    for (const int n : {3, 4, 10}) {
        SCOPED_TRACE(n);
        const scene::SceneOptions options{.width = 160, .height = 120, .lightCount = n};
        const scene::Scene s = scene::GenerateScene(options);
        RecordingWindow window;
        CTevraView view(window, s.width, s.height);
        testing::LoadScene(view, s);
        view.OnCompute();
        ASSERT_EQ(window.messages.size(), 1u);

        TripleInverseTable table;
        table.Build(s.lights.data(), n, 1e-15);
        const MedianTripleSetup setup{n, MedianTripleFirst(n), 1e-15, s.lights.data(), &table};
        double worstInverse = 0.0;
        double errorSum = 0.0, boundSum = 0.0, allSum = 0.0, worst = 0.0;
        int lit = 0, object = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
                if (!s.mask[i]) continue;
                const Vec3& truth = s.normals[i];
                const double error = AngleDegrees(view.m_normal[x][y], truth);
                allSum += error;
                ++object;
                bool allLit = true;
                for (const Vec3& l : s.lights)
                    allLit = allLit && l[0] * truth[0] + l[1] * truth[1] + l[2] * truth[2] > 0.0;
                if (!allLit) continue;
                const double rho =
                    std::fmin(s.albedo[i][0], std::fmin(s.albedo[i][1], s.albedo[i][2]));
                std::vector<PixelTriple> px;
                for (int k = 0; k < n; ++k) px.push_back(view.m_images[k][x][y]);
                int j[3];
                ASSERT_EQ(SelectMedianTriple(px.data(), setup, j), PixelOutcome::Done);
                const double inverse = InverseNorm(s.lights[j[0]], s.lights[j[1]], s.lights[j[2]]);
                worstInverse = std::fmax(worstInverse, inverse);
                const double sine = inverse * std::sqrt(3.0) / 2.0 / rho;
                ASSERT_LT(sine, 1.0);
                const double bound = std::asin(sine) * 180.0 / 3.141592653589793;
                ASSERT_LE(error, bound + 1e-9) << x << "," << y;
                errorSum += error;
                boundSum += bound;
                worst = std::fmax(worst, error);
                ++lit;
            }
        ASSERT_GT(lit, object / 2);
        std::printf(
            "n=%d: lit pixels %d of %d, mean error %.4f deg (max %.4f), mean bound %.4f "
            "deg (largest ||M^-1||_F %.3f); all object pixels %.4f deg\n",
            n, lit, object, errorSum / lit, worst, boundSum / lit, worstInverse, allSum / object);
        EXPECT_LE(errorSum / lit, boundSum / lit);
    }
}

}  // namespace
}  // namespace tevra
