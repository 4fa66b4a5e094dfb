// Surface slopes from unit normals, in the program's axes: x right, y down, z toward the viewer.
// The height h(x, y) grows toward the viewer, so a surface with normal n has the slopes
// p = ∂h/∂x = −n_x / n_z and q = ∂h/∂y = −n_y / n_z.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface/normal_field.h"

namespace tevra::surface {

// Where |n_z| is small the slope grows without bound (the silhouette of a sphere), and one
// such pixel would tilt a least-squares surface far beyond itself. So n_z is raised to at
// least kMinNormalZ × |n| before dividing: slopes of at most about 10 (84°) are kept exactly,
// steeper ones keep their direction but are limited to that size. A normal with n_z ≤ 0
// cannot be seen; it is noise near a silhouette and is treated as the steepest allowed slope
// in the direction of (n_x, n_y).
inline constexpr double kMinNormalZ = 0.1;

struct GradientField {
    int width = 0;
    int height = 0;
    std::vector<double> p;             // ∂h/∂x, row-major; 0 outside the domain
    std::vector<double> q;             // ∂h/∂y, row-major; 0 outside the domain
    std::vector<std::uint8_t> domain;  // a copy of the field's domain
    std::size_t domainPixels = 0;
    std::size_t limitedPixels = 0;  // pixels whose slope the n_z guard limited
    std::size_t flatPixels = 0;     // zero, infinite or NaN normals, given slope 0
};

// The slopes of a normal field over its domain. Throws SurfaceError when the domain is empty,
// when no domain pixel has n_z > 0, or when the domain does not match the normals in size.
GradientField ComputeGradients(const NormalField& field);

}  // namespace tevra::surface
