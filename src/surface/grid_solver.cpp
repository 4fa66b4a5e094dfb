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
// Piecewise-constant aggregation makes the coarse operator too stiff (by about 2 for a
// Laplacian on 2 × 2 blocks); scaling up the coarse correction compensates.
constexpr double kCoarseScale = 1.8;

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

struct Level {
    RowMatrix a;
    RowMatrix offDiagonal;  // a without its diagonal, so the sweeps need no test per entry
    Eigen::VectorXd inverseDiagonal;  // a product is quicker than a division in the sweeps
    std::vector<int> aggregate;       // coarse unknown of each unknown of this level
    int coarseCount = 0;
    mutable Eigen::VectorXd x, r, coarseR, coarseX;
};

class Multigrid {
  public:
    // Builds the levels; false when the coarsest factorisation fails.
    bool Build(const RowMatrix& a, std::vector<int> cellX, std::vector<int> cellY) {
        RowMatrix current = a;
        while (true) {
            const int n = static_cast<int>(current.rows());
            auto level = std::make_unique<Level>();
            level->inverseDiagonal = current.diagonal().cwiseInverse();
            if (n <= kCoarsestSize || !Coarsen(*level, cellX, cellY)) {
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

    // z = M⁻¹ r, one symmetric V-cycle.
    void Apply(const Eigen::VectorXd& r, Eigen::VectorXd& z) const { Cycle(0, r, z); }

  private:
    // Aggregates the 2 × 2 blocks of cells; false when that would not shrink the level enough.
    bool Coarsen(Level& level, std::vector<int>& cellX, std::vector<int>& cellY) {
        const std::size_t n = cellX.size();
        std::vector<std::int64_t> key(n);
        std::int64_t columns = 1;
        for (std::size_t i = 0; i < n; ++i)
            columns = std::max<std::int64_t>(columns, cellX[i] / 2 + 1);
        for (std::size_t i = 0; i < n; ++i)
            key[i] = static_cast<std::int64_t>(cellY[i] / 2) * columns + cellX[i] / 2;
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int l, int r) { return key[l] < key[r]; });
        level.aggregate.assign(n, 0);
        std::vector<int> nextX, nextY;
        int count = -1;
        std::int64_t last = -1;
        for (int i : order) {
            if (key[i] != last) {
                ++count;
                last = key[i];
                nextX.push_back(cellX[i] / 2);
                nextY.push_back(cellY[i] / 2);
            }
            level.aggregate[i] = count;
        }
        level.coarseCount = count + 1;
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
        Cycle(index + 1, level.coarseR, level.coarseX);
        for (Eigen::Index i = 0; i < r.size(); ++i)
            x[i] += kCoarseScale * level.coarseX[level.aggregate[i]];
        Sweep(level, r, x, false);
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
    Eigen::VectorXd r = b, z(n), p(n), ap(n);
    multigrid.Apply(r, z);
    p = z;
    double rz = r.dot(z);
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        Multiply(a, p, ap);
        const double pap = p.dot(ap);
        if (!(pap > 0.0)) break;
        const double alpha = rz / pap;
        x += alpha * p;
        r -= alpha * ap;
        out.iterations = iteration;
        out.residual = r.norm() / bNorm;
        if (out.residual < kTolerance) return true;
        multigrid.Apply(r, z);
        const double rzNext = r.dot(z);
        p = z + (rzNext / rz) * p;
        rz = rzNext;
    }
    return out.residual < kTolerance;
}

}  // namespace tevra::surface
