// The Poisson integrator's iterative solve against a direct factorisation of the same least
// squares, on domains that make the multigrid's 2 × 2 blocks hold pixels that are not
// neighbours (combs, random holes). Any solve that meets the tolerance lies this close to the
// exact heights, so heights from one version of the solver and the next agree as closely.
#include <gtest/gtest.h>

#include <Eigen/SparseCholesky>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "surface/gradient_field.h"
#include "surface/poisson_integrator.h"

namespace tevra::surface {
namespace {

enum class Shape { Frame, Comb, Holes };

// One connected domain of the shape in a width × height frame, with slopes that no surface has
// (so the least squares has a residual) on it.
GradientField RaggedField(Shape shape, int width, int height) {
    GradientField g;
    g.width = width;
    g.height = height;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    g.domain.assign(pixels, 0);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inside = true;
            // Teeth one pixel wide and apart, joined by the top rows: every 2 × 2 block of the
            // teeth holds two pixels that meet only far away.
            if (shape == Shape::Comb) inside = y < 2 || x % 2 == 0;
            if (shape == Shape::Holes) inside = uniform(random) > 0.35;
            g.domain[static_cast<std::size_t>(y) * width + x] = inside ? 1 : 0;
        }
    // Keep the part that holds the centre, so that the reference below pins one pixel.
    std::vector<std::uint8_t> keep(pixels, 0);
    const std::size_t centre = static_cast<std::size_t>(height / 2) * width + width / 2;
    keep[centre] = 1;
    std::vector<std::size_t> stack{centre};
    while (!stack.empty()) {
        const std::size_t i = stack.back();
        stack.pop_back();
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
            const int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
            if (!g.domain[n] || keep[n]) continue;
            keep[n] = 1;
            stack.push_back(n);
        }
    }
    g.domain = keep;
    g.p.assign(pixels, 0.0);
    g.q.assign(pixels, 0.0);
    for (std::size_t i = 0; i < pixels; ++i) {
        if (!g.domain[i]) continue;
        const double x = static_cast<double>(i % width), y = static_cast<double>(i / width);
        g.p[i] = std::sin(x / 9.0) + 0.3 * std::cos(y / 5.0) + uniform(random) - 0.5;
        g.q[i] = std::cos(y / 7.0) - 0.2 * std::sin(x / 4.0) + uniform(random) - 0.5;
        ++g.domainPixels;
    }
    return g;
}

// The exact minimiser, from its definition: every pair of 4-neighbours in the domain adds
// (h_b − h_a − mean slope)²; the first pixel is held at 0 and the result shifted to mean 0.
std::vector<double> DirectHeights(const GradientField& g) {
    const int w = g.width, h = g.height;
    std::vector<int> unknown(g.domain.size(), -1);
    int count = -1;  // the first domain pixel gets −1: it is held
    for (std::size_t i = 0; i < g.domain.size(); ++i)
        if (g.domain[i]) unknown[i] = count++;
    std::vector<Eigen::Triplet<double>> terms;
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(count);
    const auto pair = [&](std::size_t a, std::size_t b, double slope) {
        // (h_b − h_a − slope)²: normal equations, with a pinned pixel contributing nothing.
        const int ia = unknown[a], ib = unknown[b];
        if (ia >= 0) {
            terms.emplace_back(ia, ia, 1.0);
            rhs[ia] -= slope;
        }
        if (ib >= 0) {
            terms.emplace_back(ib, ib, 1.0);
            rhs[ib] += slope;
        }
        if (ia >= 0 && ib >= 0) {
            terms.emplace_back(ia, ib, -1.0);
            terms.emplace_back(ib, ia, -1.0);
        }
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t a = static_cast<std::size_t>(y) * w + x;
            if (!g.domain[a]) continue;
            if (x + 1 < w && g.domain[a + 1]) pair(a, a + 1, 0.5 * (g.p[a] + g.p[a + 1]));
            if (y + 1 < h && g.domain[a + w]) pair(a, a + w, 0.5 * (g.q[a] + g.q[a + w]));
        }
    Eigen::SparseMatrix<double> system(count, count);
    system.setFromTriplets(terms.begin(), terms.end());
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver(system);
    const Eigen::VectorXd solution = solver.solve(rhs);
    std::vector<double> heights(g.domain.size(), 0.0);
    double sum = 0.0;
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (unknown[i] >= 0) {
            heights[i] = solution[unknown[i]];
            sum += heights[i];
        }
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (g.domain[i]) heights[i] -= sum / static_cast<double>(g.domainPixels);
    return heights;
}

struct SolveCase {
    std::string name;
    Shape shape;
    int width, height;
};

// Names the case in the test output.
void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.name; }

class PoissonSolveTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(PoissonSolveTest, MatchesTheDirectSolveWithinTheTolerance) {
    const SolveCase& c = GetParam();
    const GradientField g = RaggedField(c.shape, c.width, c.height);
    GridSolveReport report;
    const std::vector<double> heights = IntegratePoisson(g, &report);
    const std::vector<double> exact = DirectHeights(g);
    double worst = 0.0, lowest = 0.0, highest = 0.0;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        if (!g.domain[i]) {
            EXPECT_EQ(heights[i], 0.0);
            continue;
        }
        worst = std::max(worst, std::fabs(heights[i] - exact[i]));
        lowest = std::min(lowest, exact[i]);
        highest = std::max(highest, exact[i]);
    }
    EXPECT_LT(report.residual, 1e-11);
    // A relative residual of 1e-11 bounds the error by that times the condition number (about
    // the squared diameter of the domain, 1e5 here); the height files keep 7 digits.
    EXPECT_LT(worst, 1e-7 * (highest - lowest)) << "levels " << report.levels;
}

INSTANTIATE_TEST_SUITE_P(Domains, PoissonSolveTest,
                         ::testing::Values(SolveCase{"Frame", Shape::Frame, 150, 110},
                                           SolveCase{"Comb", Shape::Comb, 160, 120},
                                           SolveCase{"Holes", Shape::Holes, 170, 130}),
                         [](const auto& info) { return info.param.name; });

TEST(PoissonSolveTest, IterationsStayAboutConstantAsTheDomainGrows) {
    // The multigrid is meant to keep the work linear in the pixels: a domain 16 times larger
    // (two levels more) needs hardly more iterations, also where the blocks are ragged (a
    // V-cycle that joined every 2 × 2 block whole needed 96 and then 428 on the comb).
    for (const Shape shape : {Shape::Frame, Shape::Comb, Shape::Holes}) {
        GridSolveReport small, large;
        IntegratePoisson(RaggedField(shape, 160, 120), &small);
        IntegratePoisson(RaggedField(shape, 640, 480), &large);
        EXPECT_LE(large.iterations, small.iterations * 5 / 4 + 2)
            << "shape " << static_cast<int>(shape) << ": " << small.iterations << " then "
            << large.iterations;
    }
}

}  // namespace
}  // namespace tevra::surface
