#include "surface/poisson_integrator.h"

#include <cstdint>

#include "surface/grid_solver.h"
#include "surface/surface_error.h"

namespace tevra::surface {

namespace {

constexpr std::int64_t kOutside = -1;
constexpr std::int64_t kPinned = -2;

// Connected parts of the domain (4-neighbours), labelled 0, 1, ... in order of their first
// pixel, row-major. Returns the number of parts; label is −1 outside the domain.
int LabelParts(const GradientField& g, std::vector<int>& label) {
    const int w = g.width, h = g.height;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    label.assign(pixels, -1);
    std::vector<std::size_t> stack;
    int parts = 0;
    for (std::size_t start = 0; start < pixels; ++start) {
        if (!g.domain[start] || label[start] >= 0) continue;
        label[start] = parts;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(i % static_cast<std::size_t>(w));
            const int y = static_cast<int>(i / static_cast<std::size_t>(w));
            const auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
                const std::size_t n = static_cast<std::size_t>(ny) * w + nx;
                if (!g.domain[n] || label[n] >= 0) return;
                label[n] = parts;
                stack.push_back(n);
            };
            visit(x - 1, y);
            visit(x + 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
        ++parts;
    }
    return parts;
}

}  // namespace

std::vector<double> IntegratePoisson(const GradientField& g, GridSolveReport* report) {
    const int w = g.width, h = g.height;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    std::vector<int> label;
    const int parts = LabelParts(g, label);

    // Unknowns: every domain pixel except the first of each part, whose height is held at 0
    // so that the system is positive definite.
    std::vector<std::int64_t> unknown(pixels, kOutside);
    std::vector<char> partSeen(static_cast<std::size_t>(parts), 0);
    std::int64_t count = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (label[i] < 0) continue;
        if (!partSeen[static_cast<std::size_t>(label[i])]) {
            partSeen[static_cast<std::size_t>(label[i])] = 1;
            unknown[i] = kPinned;
        } else {
            unknown[i] = count++;
        }
    }

    std::vector<double> heights(pixels, 0.0);
    if (count > 0) {
        std::vector<Eigen::Triplet<double, int>> triplets;
        triplets.reserve(static_cast<std::size_t>(count) * 5);
        Eigen::VectorXd rhs = Eigen::VectorXd::Zero(count);
        // One least-squares term (h_b − h_a − s)² for the neighbour pair a, b.
        const auto addPair = [&](std::size_t a, std::size_t b, double s) {
            const std::int64_t ia = unknown[a], ib = unknown[b];
            if (ia >= 0) {
                triplets.emplace_back(static_cast<int>(ia), static_cast<int>(ia), 1.0);
                rhs[ia] -= s;
            }
            if (ib >= 0) {
                triplets.emplace_back(static_cast<int>(ib), static_cast<int>(ib), 1.0);
                rhs[ib] += s;
            }
            if (ia >= 0 && ib >= 0) {
                triplets.emplace_back(static_cast<int>(ia), static_cast<int>(ib), -1.0);
                triplets.emplace_back(static_cast<int>(ib), static_cast<int>(ia), -1.0);
            }
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t a = static_cast<std::size_t>(y) * w + x;
                if (label[a] < 0) continue;
                if (x + 1 < w && label[a + 1] >= 0) addPair(a, a + 1, 0.5 * (g.p[a] + g.p[a + 1]));
                const std::size_t below = a + static_cast<std::size_t>(w);
                if (y + 1 < h && label[below] >= 0) addPair(a, below, 0.5 * (g.q[a] + g.q[below]));
            }
        RowMatrix system(count, count);
        system.setFromTriplets(triplets.begin(), triplets.end());
        triplets.clear();
        triplets.shrink_to_fit();
        std::vector<int> cellX(static_cast<std::size_t>(count)), cellY(cellX.size());
        for (std::size_t i = 0; i < pixels; ++i)
            if (unknown[i] >= 0) {
                cellX[static_cast<std::size_t>(unknown[i])] =
                    static_cast<int>(i % static_cast<std::size_t>(w));
                cellY[static_cast<std::size_t>(unknown[i])] =
                    static_cast<int>(i / static_cast<std::size_t>(w));
            }
        Eigen::VectorXd solution;
        if (!SolveGridSystem(system, cellX, cellY, rhs, solution, report) || !solution.allFinite())
            throw SurfaceError(kMessageSolverFailed);
        for (std::size_t i = 0; i < pixels; ++i)
            if (unknown[i] >= 0) heights[i] = solution[unknown[i]];
    }

    // Each part to mean 0.
    std::vector<double> sum(static_cast<std::size_t>(parts), 0.0);
    std::vector<std::size_t> members(static_cast<std::size_t>(parts), 0);
    for (std::size_t i = 0; i < pixels; ++i)
        if (label[i] >= 0) {
            sum[static_cast<std::size_t>(label[i])] += heights[i];
            ++members[static_cast<std::size_t>(label[i])];
        }
    for (std::size_t i = 0; i < pixels; ++i)
        if (label[i] >= 0) {
            const auto part = static_cast<std::size_t>(label[i]);
            heights[i] -= sum[part] / static_cast<double>(members[part]);
        }
    return heights;
}

}  // namespace tevra::surface
