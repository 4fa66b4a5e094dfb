#include "surface/grid_solver.h"

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>

namespace tevra::surface {

namespace {

using ColMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;

constexpr int kCoarsestSize = 2000;   // solved exactly below this many unknowns
constexpr double kTolerance = 1e-11;  // relative residual
constexpr int kMaxIterations = 500;
// Each coarse level is solved by two Krylov steps (each one cycle of the levels below) while
// the work of its cycles, its size times the times it is visited, stays below this power of
// its depth times the finest level's size; otherwise by one. So the work of all levels
// together stays a small multiple of the finest level's, however little a ragged domain lets
// the levels shrink.
constexpr double kWorkDecay = 0.75;

// y = A x on one thread.
void Multiply(const RowMatrix& a, const Eigen::VectorXd& x, Eigen::VectorXd& y) {
    const int n = static_cast<int>(a.rows());
    const int* outer = a.outerIndexPtr();
    const int* inner = a.innerIndexPtr();
    const double* value = a.valuePtr();
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int k = outer[i]; k < outer[i + 1]; ++k) sum += value[k] * x[inner[k]];
        y[i] = sum;
    }
}

// Union–find over the unknowns of one level, with path halving.
int FindRoot(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        int& up = parent[static_cast<std::size_t>(i)];
        up = parent[static_cast<std::size_t>(up)];
        i = up;
    }
    return i;
}

struct Level {
    RowMatrix a;
    RowMatrix offDiagonal;  // a without its diagonal, so the sweeps need no test per entry
    Eigen::VectorXd inverseDiagonal;  // a product is quicker than a division in the sweeps
    std::vector<int> aggregate;       // coarse unknown of each unknown of this level
    int coarseCount = 0;
    int krylovSteps = 1;  // steps of the solve of this level when it is a coarse one
    mutable Eigen::VectorXd x, r, coarseR, coarseX;
    mutable Eigen::VectorXd c1, v1, c2, v2, rest;  // the Krylov steps on this level
};

class Multigrid {
  public:
    // Builds the levels; false when the coarsest factorisation fails.
    bool Build(const RowMatrix& a, std::vector<int> cellX, std::vector<int> cellY) {
        RowMatrix current = a;
        const double finest = static_cast<double>(a.rows());
        double visits = 1.0, budget = 1.0;
        while (true) {
            const int n = static_cast<int>(current.rows());
            auto level = std::make_unique<Level>();
            level->inverseDiagonal = current.diagonal().cwiseInverse();
            budget *= kWorkDecay;
            if (!m_levels.empty() && 2.0 * visits * n <= budget * finest) {
                level->krylovSteps = 2;
                visits *= 2.0;
            }
            if (n <= kCoarsestSize || !Coarsen(*level, current, cellX, cellY)) {
                m_coarsest.compute(ColMatrix(current));
                if (m_coarsest.info() != Eigen::Success) return false;
                level->a = std::move(current);
                m_levels.push_back(std::move(level));
                return true;
            }
            // Galerkin coarse operator Pᵀ A P for the 0/1 aggregation matrix P.
            std::vector<Eigen::Triplet<double, int>> triplets;
            triplets.reserve(static_cast<std::size_t>(current.nonZeros()));
            for (int i = 0; i < n; ++i)
                for (RowMatrix::InnerIterator it(current, i); it; ++it)
                    triplets.emplace_back(level->aggregate[i], level->aggregate[it.col()],
                                          it.value());
            RowMatrix coarse(level->coarseCount, level->coarseCount);
            coarse.setFromTriplets(triplets.begin(), triplets.end());
            level->offDiagonal = current;
            level->offDiagonal.prune([](int row, int col, double) { return row != col; });
            level->a = std::move(current);
            current = std::move(coarse);
            m_levels.push_back(std::move(level));
        }
    }

    int LevelCount() const { return static_cast<int>(m_levels.size()); }

    // z = M⁻¹ r: one cycle on the finest level, Krylov-accelerated on the coarse ones (so M
    // depends slightly on r, and the outer iteration must be the flexible one).
    void Apply(const Eigen::VectorXd& r, Eigen::VectorXd& z) const { Cycle(0, r, z); }

  private:
    // Aggregates the unknowns of each 2 × 2 block of cells, one aggregate per part of the block
    // that the matrix joins: on a ragged domain a block can hold pixels that are not neighbours
    // (across a gap of the domain), and one coarse unknown for both would tie together heights
    // that nothing ties, which slows the iteration more the more levels there are. False when
    // that would not shrink the level enough.
    bool Coarsen(Level& level, const RowMatrix& a, std::vector<int>& cellX,
                 std::vector<int>& cellY) {
        const std::size_t n = cellX.size();
        std::vector<std::int64_t> key(n);
        std::int64_t columns = 1;
        for (std::size_t i = 0; i < n; ++i)
            columns = std::max<std::int64_t>(columns, cellX[i] / 2 + 1);
        for (std::size_t i = 0; i < n; ++i)
            key[i] = static_cast<std::int64_t>(cellY[i] / 2) * columns + cellX[i] / 2;
        std::vector<int> parent(n);
        std::iota(parent.begin(), parent.end(), 0);
        for (int i = 0; i < static_cast<int>(n); ++i)
            for (RowMatrix::InnerIterator it(a, i); it; ++it) {
                const int j = static_cast<int>(it.col());
                if (j == i || it.value() == 0.0 || key[static_cast<std::size_t>(j)] != key[i])
                    continue;
                const int ri = FindRoot(parent, i), rj = FindRoot(parent, j);
                if (ri != rj) parent[static_cast<std::size_t>(std::max(ri, rj))] = std::min(ri, rj);
            }
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return key[l] < key[r]; });
        level.aggregate.assign(n, 0);
        std::vector<int> partAggregate(n, -1);
        std::vector<int> nextX, nextY;
        int count = 0;
        for (int i : order) {
            int& part = partAggregate[static_cast<std::size_t>(FindRoot(parent, i))];
            if (part < 0) {
                part = count++;
                nextX.push_back(cellX[i] / 2);
                nextY.push_back(cellY[i] / 2);
            }
            level.aggregate[i] = part;
        }
        level.coarseCount = count;
        if (level.coarseCount * 10 > static_cast<int>(n) * 9) return false;
        cellX = std::move(nextX);
        cellY = std::move(nextY);
        return true;
    }

    // One Gauss–Seidel sweep on x for A x = r, forward or backward.
    static void Sweep(const Level& level, const Eigen::VectorXd& r, Eigen::VectorXd& x,
                      bool forward) {
        const RowMatrix& o = level.offDiagonal;
        const int n = static_cast<int>(o.rows());
        const int* outer = o.outerIndexPtr();
        const int* inner = o.innerIndexPtr();
        const double* value = o.valuePtr();
        for (int step = 0; step < n; ++step) {
            const int i = forward ? step : n - 1 - step;
            double sum = r[i];
            for (int k = outer[i]; k < outer[i + 1]; ++k) sum -= value[k] * x[inner[k]];
            x[i] = sum * level.inverseDiagonal[i];
        }
    }

    // One symmetric cycle on level index: smooth, correct from the level below, smooth.
    void Cycle(int index, const Eigen::VectorXd& r, Eigen::VectorXd& x) const {
        const Level& level = *m_levels[static_cast<std::size_t>(index)];
        if (index + 1 == LevelCount()) {
            x = m_coarsest.solve(r);
            return;
        }
        x.setZero(r.size());
        Sweep(level, r, x, true);
        level.r.resize(r.size());
        Multiply(level.a, x, level.r);
        level.coarseR.setZero(level.coarseCount);
        for (Eigen::Index i = 0; i < r.size(); ++i)
            level.coarseR[level.aggregate[i]] += r[i] - level.r[i];
        Solve(index + 1, level.coarseR, level.coarseX);
        for (Eigen::Index i = 0; i < r.size(); ++i) x[i] += level.coarseX[level.aggregate[i]];
        Sweep(level, r, x, false);
    }

    // An approximate solve of a coarse level: one or two steps of flexible conjugate gradients
    // preconditioned by its cycle (the K-cycle). The steps choose the size of the correction
    // that the cycle alone gets wrong, so that the error of the levels below does not add up.
    void Solve(int index, const Eigen::VectorXd& r, Eigen::VectorXd& x) const {
        const Level& level = *m_levels[static_cast<std::size_t>(index)];
        if (index + 1 == LevelCount()) {
            x = m_coarsest.solve(r);
            return;
        }
        Cycle(index, r, level.c1);
        level.v1.resize(r.size());
        Multiply(level.a, level.c1, level.v1);
        const double rho1 = level.c1.dot(level.v1);
        const double alpha1 = level.c1.dot(r);
        if (!(rho1 > 0.0)) {
            x = level.c1;
            return;
        }
        if (level.krylovSteps < 2) {
            x = (alpha1 / rho1) * level.c1;
            return;
        }
        level.rest = r - (alpha1 / rho1) * level.v1;
        Cycle(index, level.rest, level.c2);
        level.v2.resize(r.size());
        Multiply(level.a, level.c2, level.v2);
        const double gamma = level.c2.dot(level.v1);
        const double rho2 = level.c2.dot(level.v2) - gamma * gamma / rho1;
        const double alpha2 = level.c2.dot(level.rest);
        if (!(rho2 > 0.0)) {
            x = (alpha1 / rho1) * level.c1;
            return;
        }
        x = (alpha1 / rho1 - gamma * alpha2 / (rho1 * rho2)) * level.c1 +
            (alpha2 / rho2) * level.c2;
    }

    std::vector<std::unique_ptr<Level>> m_levels;
    Eigen::SimplicialLDLT<ColMatrix, Eigen::Lower> m_coarsest;
};

}  // namespace

bool SolveGridSystem(const RowMatrix& a, const std::vector<int>& cellX,
                     const std::vector<int>& cellY, const Eigen::VectorXd& b, Eigen::VectorXd& x,
                     GridSolveReport* report) {
    const Eigen::Index n = a.rows();
    x.setZero(n);
    Multigrid multigrid;
    if (!multigrid.Build(a, cellX, cellY)) return false;
    GridSolveReport local;
    GridSolveReport& out = report ? *report : local;
    out.levels = multigrid.LevelCount();
    const double bNorm = b.norm();
    if (bNorm == 0.0) {
        out.iterations = 0;
        out.residual = 0.0;
        return true;
    }
    // Flexible conjugate gradients: the Polak–Ribière form of β stays right when the
    // preconditioner varies a little from one application to the next.
    Eigen::VectorXd r = b, z(n), p(n), ap(n), rPrevious(n);
    multigrid.Apply(r, z);
    p = z;
    double rz = r.dot(z);
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        Multiply(a, p, ap);
        const double pap = p.dot(ap);
        if (!(pap > 0.0)) break;
        const double alpha = rz / pap;
        x += alpha * p;
        rPrevious = r;
        r -= alpha * ap;
        out.iterations = iteration;
        out.residual = r.norm() / bNorm;
        if (out.residual < kTolerance) return true;
        multigrid.Apply(r, z);
        const double rzNext = r.dot(z);
        p = z + ((rzNext - z.dot(rPrevious)) / rz) * p;
        rz = rzNext;
    }
    return out.residual < kTolerance;
}

}  // namespace tevra::surface
