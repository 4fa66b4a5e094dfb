// The method most users reach for: least-squares photometric stereo over all lights. Kept in
// the benchmarks only, as a comparison for Compute and Iterate.
#pragma once

#include "workspace/tevra_view.h"

namespace tevra::bench {

// For every pixel solves the normal equations (LᵀL) g = Lᵀ I of all pairCount measurements, per
// colour channel, with L the light matrix. The normal is the unit vector of g_r + g_g + g_b and
// each channel's albedo is |g_c|. A pixel whose system is singular or dark keeps (0, 0, 1), 0.
// Returns false when the light matrix is singular.
bool LeastSquaresNormals(const CTevraView& view, int threads, Vec3Map& normals, Vec3Map& albedo);

}  // namespace tevra::bench
