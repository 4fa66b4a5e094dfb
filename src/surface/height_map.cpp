/*
 * Hands a slope field to one of the two integrators and wraps the heights in a HeightMap, and
 * converts integrators to and from their short names. Normals are turned into slopes first, so
 * both entry points meet in IntegrateGradients, where the field is checked before an integrator
 * runs.
 */
#include "surface/height_map.h"

#include "surface/frankot_chellappa.h"
#include "surface/poisson_integrator.h"
#include "surface/surface_error.h"

namespace tevra::surface {

// On an unknown name the output argument keeps its earlier value, so the caller must look at the
// result.
bool ParseIntegrator(const std::string& name, Integrator& integrator) {
    if (name == "fc") {
        integrator = Integrator::FrankotChellappa;
        return true;
    }
    if (name == "poisson") {
        integrator = Integrator::Poisson;
        return true;
    }
    return false;
}

const char* IntegratorName(Integrator integrator) {
    return integrator == Integrator::FrankotChellappa ? "fc" : "poisson";
}

HeightMap IntegrateGradients(const GradientField& gradients, Integrator integrator) {
    const std::size_t pixels = static_cast<std::size_t>(gradients.width) * gradients.height;
    if (gradients.width <= 0 || gradients.height <= 0 || gradients.domainPixels == 0)
        throw SurfaceError(kMessageEmptyDomain);
    // IntegratePoisson indexes these arrays up to width × height without bounds checks, so a short
    // array has to be stopped here.
    if (gradients.p.size() != pixels || gradients.q.size() != pixels ||
        gradients.domain.size() != pixels)
        throw SurfaceError(kMessageSizeMismatch);
    HeightMap map;
    map.width = gradients.width;
    map.height = gradients.height;
    map.domain = gradients.domain;
    map.limitedPixels = gradients.limitedPixels;
    map.flatPixels = gradients.flatPixels;
    map.heights = integrator == Integrator::FrankotChellappa ? IntegrateFrankotChellappa(gradients)
                                                             : IntegratePoisson(gradients);
    return map;
}

HeightMap IntegrateNormals(const NormalField& field, Integrator integrator) {
    return IntegrateGradients(ComputeGradients(field), integrator);
}

}  // namespace tevra::surface
