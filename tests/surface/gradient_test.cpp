// Slopes from normals: the axes, the n_z guard and the refusal of unusable fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "surface/gradient_field.h"
#include "surface/surface_error.h"
#include "surface_fixtures.h"

namespace tevra::surface {
namespace {

using testing::UniformField;

struct SlopeCase {
    const char* what;
    Vec3 normal;
    double p, q;
    bool limited, flat;
};

TEST(GradientsTest, SlopesFollowTheAxesAndTheGuard) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SlopeCase cases[] = {
        {"facing the viewer", {{0.0, 0.0, 1.0}}, 0.0, 0.0, false, false},
        // Tilted right (n_x > 0): the surface falls toward +x, so the height drops.
        {"tilted right", {{0.6, 0.0, 0.8}}, -0.75, 0.0, false, false},
        // Tilted up in the picture (n_y < 0, y down): the height grows downward.
        {"tilted up", {{0.0, -0.6, 0.8}}, 0.0, 0.75, false, false},
        {"not unit length", {{1.2, -1.2, 1.6}}, -0.75, 0.75, false, false},
        {"just inside the guard", {{0.99, 0.0, 0.141067}}, -0.99 / 0.141067, 0.0, false, false},
        {"edge-on", {{1.0, 0.0, 0.0}}, -10.0, 0.0, true, false},
        {"facing away", {{0.0, 0.6, -0.8}}, 0.0, -6.0, true, false},
        {"zero", {{0.0, 0.0, 0.0}}, 0.0, 0.0, false, true},
        {"NaN", {{nan, 0.0, 1.0}}, 0.0, 0.0, false, true},
        {"infinite", {{inf, 0.0, 1.0}}, 0.0, 0.0, false, true},
    };
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One usable pixel beside the one under test keeps the field valid.
        NormalField field = UniformField(2, 1, Vec3{{0.0, 0.0, 1.0}});
        field.normals[0] = c.normal;
        const GradientField g = ComputeGradients(field);
        EXPECT_NEAR(g.p[0], c.p, 1e-12);
        EXPECT_NEAR(g.q[0], c.q, 1e-12);
        EXPECT_EQ(g.limitedPixels, c.limited ? 1u : 0u);
        EXPECT_EQ(g.flatPixels, c.flat ? 1u : 0u);
        EXPECT_EQ(g.domainPixels, 2u);
    }
}

TEST(GradientsTest, PixelsOutsideTheDomainHaveNoSlope) {
    NormalField field = UniformField(3, 1, Vec3{{0.6, 0.0, 0.8}});
    field.domain[1] = 0;
    const GradientField g = ComputeGradients(field);
    EXPECT_EQ(g.domainPixels, 2u);
    EXPECT_EQ(g.p[1], 0.0);
    EXPECT_NEAR(g.p[2], -0.75, 1e-15);
}

struct BadFieldCase {
    const char* what;
    NormalField field;
    const char* message;
};

TEST(GradientsTest, UnusableFieldsAreRefusedWithAReason) {
    NormalField emptyDomain = UniformField(4, 3, Vec3{{0.0, 0.0, 1.0}});
    emptyDomain.domain.assign(emptyDomain.PixelCount(), 0);
    NormalField away = UniformField(4, 3, Vec3{{0.0, 0.0, -1.0}});
    away.normals[5] = Vec3{{0.7, 0.0, 0.0}};  // edge-on is not facing either
    NormalField allZero = UniformField(4, 3, Vec3{});
    NormalField mismatch = UniformField(4, 3, Vec3{{0.0, 0.0, 1.0}});
    mismatch.domain.resize(5);
    const BadFieldCase cases[] = {
        {"empty domain", emptyDomain, Tr(kMessageEmptyDomain)},
        {"no pixels at all", NormalField{}, Tr(kMessageEmptyDomain)},
        {"n_z <= 0 everywhere", away, Tr(kMessageNoFacingNormal)},
        {"only zero normals", allZero, Tr(kMessageNoFacingNormal)},
        {"mask of another size", mismatch, Tr(kMessageSizeMismatch)},
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ComputeGradients(c.field);
            ADD_FAILURE() << "no error";
        } catch (const SurfaceError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_THROW(IntegrateNormals(c.field, Integrator::Poisson), SurfaceError);
        EXPECT_THROW(IntegrateNormals(c.field, Integrator::FrankotChellappa), SurfaceError);
    }
}

TEST(GradientsTest, IntegratorNamesRoundTrip) {
    for (Integrator integrator : {Integrator::FrankotChellappa, Integrator::Poisson}) {
        Integrator parsed{};
        ASSERT_TRUE(ParseIntegrator(IntegratorName(integrator), parsed));
        EXPECT_EQ(parsed, integrator);
    }
    Integrator parsed{};
    EXPECT_FALSE(ParseIntegrator("FC", parsed));
    EXPECT_FALSE(ParseIntegrator("", parsed));
}

}  // namespace
}  // namespace tevra::surface
