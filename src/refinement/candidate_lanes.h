// The candidate normal of one light triple at several pixels at once: VoteNormal with one pixel
// per vector lane, the same operations in the same order, so the same bits.
#pragma once

#include "basics/simd_level.h"
#include "estimation/triple_solve.h"

namespace tevra {

inline constexpr int kCandidateLanes = 4;

// For each lane l < used, VoteNormal(inverse, intensity[.][.][l], epsilon) into normal[.][l],
// with `unformed` in all three components where it returns false. intensity[k][j][l] is channel
// k of the triple's image j at lane l's pixel. Lanes from `used` on are left undefined.
void VoteNormalsAcross(const LightInverse& inverse, const double intensity[3][3][kCandidateLanes],
                       int used, double epsilon, double unformed, SimdLevel level,
                       double normal[3][kCandidateLanes]);

}  // namespace tevra
