// Poisson integration: sparse least squares on the domain, with free (Neumann) boundaries.
#pragma once

#include <vector>

#include "surface/gradient_field.h"
#include "surface/grid_solver.h"

namespace tevra::surface {

// Finds the heights h of the domain pixels that minimise, over every pair of 4-neighbours
// a, b both inside the domain (b right of or below a), (h_b − h_a − (s_a + s_b) / 2)², where
// s is p for a horizontal pair and q for a vertical one. Pairs that leave the domain are
// absent, so its edge is free. The height of the first pixel of each connected part
// (4-neighbours) is held during the solve, which makes the normal equations positive definite;
// then every part is shifted to mean 0. The equations are solved by SolveGridSystem (a direct
// sparse factorisation of the whole frame takes seconds; the multigrid-preconditioned
// iteration a tenth of that). Returns row-major heights, 0 outside the domain; fills report
// when given. Throws SurfaceError when the solve fails.
std::vector<double> IntegratePoisson(const GradientField& gradients,
                                     GridSolveReport* report = nullptr);

}  // namespace tevra::surface
