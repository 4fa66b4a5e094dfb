// Height maps integrated from normal fields, and the choice of integrator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "surface/gradient_field.h"
#include "surface/normal_field.h"

namespace tevra::surface {

// The height h(x, y) in pixel units, growing toward the viewer (a sphere's centre is its
// highest point). It is defined up to a constant; each integrator fixes it so that every
// connected part of the domain (the Fourier method: the whole domain) has mean height 0.
struct HeightMap {
    int width = 0;
    int height = 0;
    std::vector<double> heights;       // row-major; 0 outside the domain
    std::vector<std::uint8_t> domain;  // 1 where the height is defined
    std::size_t limitedPixels = 0;     // slopes limited by the n_z guard
    std::size_t flatPixels = 0;        // unusable normals given slope 0

    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

enum class Integrator {
    // Fourier projection over the whole frame (slopes 0 outside the domain), mirrored at the
    // borders. Fast; steps at the silhouette are smoothed across the background.
    FrankotChellappa,
    // Sparse least squares on the domain only, free at its edges. Each connected part of the
    // domain is solved on its own.
    Poisson,
};

// "fc" and "poisson"; returns false for any other name.
bool ParseIntegrator(const std::string& name, Integrator& integrator);
const char* IntegratorName(Integrator integrator);

// The height of a slope field by the chosen method. Throws SurfaceError (see ComputeGradients).
HeightMap IntegrateGradients(const GradientField& gradients, Integrator integrator);

// ComputeGradients followed by IntegrateGradients.
HeightMap IntegrateNormals(const NormalField& field, Integrator integrator);

}  // namespace tevra::surface
