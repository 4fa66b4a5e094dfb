#include "surface/gradient_field.h"

#include <algorithm>
#include <cmath>

#include "surface/surface_error.h"

namespace tevra::surface {

GradientField ComputeGradients(const NormalField& field) {
    const std::size_t pixels = field.PixelCount();
    if (field.width <= 0 || field.height <= 0) throw SurfaceError(kMessageEmptyDomain);
    if (field.normals.size() != pixels || field.domain.size() != pixels)
        throw SurfaceError(kMessageSizeMismatch);
    GradientField g;
    g.width = field.width;
    g.height = field.height;
    g.p.assign(pixels, 0.0);
    g.q.assign(pixels, 0.0);
    g.domain = field.domain;
    bool anyFacing = false;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (!g.domain[i]) continue;
        ++g.domainPixels;
        const Vec3& n = field.normals[i];
        const double length = Norm(n);
        if (!std::isfinite(length) || length == 0.0) {
            ++g.flatPixels;
            continue;
        }
        if (n[2] > 0.0) anyFacing = true;
        const double floor = kMinNormalZ * length;
        if (n[2] < floor) ++g.limitedPixels;
        const double nz = std::max(n[2], floor);
        g.p[i] = -n[0] / nz;
        g.q[i] = -n[1] / nz;
    }
    if (g.domainPixels == 0) throw SurfaceError(kMessageEmptyDomain);
    if (!anyFacing) throw SurfaceError(kMessageNoFacingNormal);
    return g;
}

}  // namespace tevra::surface
