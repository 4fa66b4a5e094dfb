// A fast solver for the sparse symmetric positive definite systems of grid problems: flexible
// conjugate gradients preconditioned by an aggregation multigrid K-cycle (each coarse level
// solved by one or two Krylov steps of its own cycle), with an exact sparse LDLᵀ solve on the
// coarsest level. The iterations stay about as many at 12 megapixels as at 0.3, also on
// ragged domains.
#pragma once

#include <Eigen/SparseCore>
#include <vector>

namespace tevra::surface {

using RowMatrix = Eigen::SparseMatrix<double, Eigen::RowMajor, int>;

struct GridSolveReport {
    int levels = 0;       // multigrid levels, the finest included
    int iterations = 0;   // conjugate-gradient iterations
    double residual = 0;  // final |b − A x| / |b|
};

// Solves A x = b. A must be symmetric positive definite; unknown i lies at grid cell
// (cellX[i], cellY[i]) (both ≥ 0), and unknowns are coupled only with nearby cells. The
// multigrid merges the unknowns of each 2 × 2 block of cells that the matrix joins into one,
// level after level.
// Every step runs on one thread in a fixed order, so the result is the same bits on every run.
// Iterates until the relative residual is below 1e-11 or 500 iterations have run; returns
// false, leaving x as far as it got, when the factorisation fails or the target is not reached.
bool SolveGridSystem(const RowMatrix& a, const std::vector<int>& cellX,
                     const std::vector<int>& cellY, const Eigen::VectorXd& b, Eigen::VectorXd& x,
                     GridSolveReport* report = nullptr);

}  // namespace tevra::surface
