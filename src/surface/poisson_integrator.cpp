/*
 * Integrates slopes by building a sparse linear system over the domain pixels and solving it with
 * SolveGridSystem. The domain is first split into connected parts, then each pixel gets an
 * equation number or a negative mark, and the matrix is filled in that same row-major order. The
 * solution is scattered back to the pixels and each part is shifted to mean 0. The parts share one
 * system but have no entries in common, so one solve serves them all.
 */
#include "surface/poisson_integrator.h"

#include <cstdint>

#include "surface/grid_solver.h"
#include "surface/surface_error.h"

namespace tevra::surface {

namespace {

// Both marks are negative, so a test for < 0 means "has no equation". Whether a pixel lies in the
// domain is read from the labels instead, since a pinned pixel does.
constexpr std::int64_t kOutside = -1;
constexpr std::int64_t kPinned = -2;

// Connected parts of the domain (4-neighbours), labelled 0, 1, ... in order of their first
// pixel, row-major. Returns the number of parts; label is −1 outside the domain.
int LabelParts(const GradientField& g, std::vector<int>& label) {
    const int w = g.width, h = g.height;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    label.assign(pixels, -1);
    std::vector<std::size_t> stack;
    // Serves both as the count of finished parts and as the label of the part being filled.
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
    // The scan is row-major, so the first pixel met of each part is the one pinned. A part of a
    // single pixel therefore adds no unknown.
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
    // With only single-pixel parts there is nothing to solve: the heights stay 0 and the report is
    // not touched.
    if (count > 0) {
        // The normal equations of the terms (h_b − h_a − s)², one row per unknown, written
        // straight into the compressed rows: columns up, left, self, right, down are in
        // increasing order because unknowns are numbered row-major.
        RowMatrix system(count, count);
        // Room for five entries in every row, the most a pixel can have; the surplus is cut off
        // once the real number is known.
        system.resizeNonZeros(count * 5);
        int* outer = system.outerIndexPtr();
        int* inner = system.innerIndexPtr();
        double* value = system.valuePtr();
        Eigen::VectorXd rhs = Eigen::VectorXd::Zero(count);
        int entries = 0;
        const std::size_t stride = static_cast<std::size_t>(w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t a = static_cast<std::size_t>(y) * stride + x;
                const std::int64_t row = unknown[a];
                if (row < 0) continue;
                // Rows come up in the order 0, 1, 2, ... because this scan visits the pixels as
                // the numbering did, so each row starts where the last one ended.
                outer[row] = entries;
                const bool up = y > 0 && label[a - stride] >= 0;
                const bool left = x > 0 && label[a - 1] >= 0;
                const bool right = x + 1 < w && label[a + 1] >= 0;
                const bool down = y + 1 < h && label[a + stride] >= 0;
                const auto neighbour = [&](std::size_t b) {
                    // A pinned neighbour has height 0, so its term vanishes and gets no column.
                    // The pair still counts in the diagonal and in the right-hand side, which is
                    // what ties the part to the held height.
                    if (unknown[b] < 0) return;
                    inner[entries] = static_cast<int>(unknown[b]);
                    value[entries++] = -1.0;
                };
                // Sums the mean slopes of the pairs entering from above and the left, minus those
                // leaving to the right and below. With p = 1, 3, 5 along a row, the middle pixel
                // gets 2 − 4 = −2, and heights 0, 2, 6 satisfy 2·2 − 0 − 6 = −2.
                double b = 0.0;
                if (up) {
                    neighbour(a - stride);
                    b += 0.5 * (g.q[a - stride] + g.q[a]);
                }
                if (left) {
                    neighbour(a - 1);
                    b += 0.5 * (g.p[a - 1] + g.p[a]);
                }
                // The diagonal has to be written between left and right to keep the columns
                // increasing. Its value is the number of pairs the pixel belongs to, 1 to 4; it
                // cannot be 0, as a pixel without neighbours is pinned.
                inner[entries] = static_cast<int>(row);
                value[entries++] =
                    static_cast<double>(int{up} + int{left} + int{right} + int{down});
                if (right) {
                    neighbour(a + 1);
                    b -= 0.5 * (g.p[a] + g.p[a + 1]);
                }
                if (down) {
                    neighbour(a + stride);
                    b -= 0.5 * (g.q[a] + g.q[a + stride]);
                }
                rhs[row] = b;
            }
        // Compressed rows need a closing offset, one past the last row, before the storage is
        // trimmed.
        outer[count] = entries;
        system.resizeNonZeros(entries);
        // The solver groups unknowns by position, so each one is given its pixel's column and row:
        // at width 10, pixel 23 is cell (3, 2).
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
            // The pinned pixel is part of the mean and moves with the rest: heights 0 and 2 become
            // −1 and 1. Each label has at least one pixel, so the divisor is not 0.
            heights[i] -= sum[part] / static_cast<double>(members[part]);
        }
    return heights;
}

}  // namespace tevra::surface
