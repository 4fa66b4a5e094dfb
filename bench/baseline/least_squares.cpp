#include "baseline/least_squares.h"

#include <cmath>

#include "basics/parallel.h"

namespace tevra::bench {

bool LeastSquaresNormals(const CTevraView& view, int threads, Vec3Map& normals, Vec3Map& albedo) {
    const int n = view.m_pairCount;
    double a[3][3] = {};
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) a[r][c] += view.m_lights[i][r] * view.m_lights[i][c];
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!(std::fabs(det) > 1e-12)) return false;
    double inv[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            inv[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
        }
    // Pseudo-inverse rows: (LᵀL)⁻¹ Lᵀ, one 3-vector per light.
    double pinv[10][3];
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < 3; ++r)
            pinv[i][r] = inv[r][0] * view.m_lights[i][0] + inv[r][1] * view.m_lights[i][1] +
                         inv[r][2] * view.m_lights[i][2];

    normals.Allocate(view.m_width, view.m_height);
    albedo.Allocate(view.m_width, view.m_height);
    ParallelFor(0, view.m_width, threads, [&](int x) {
        for (int y = 0; y < view.m_height; ++y) {
            double g[3][3] = {};  // [channel][component]
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 3; ++c) {
                    const double value = view.m_images[i][x][y][c];
                    for (int r = 0; r < 3; ++r) g[c][r] += pinv[i][r] * value;
                }
            double sum[3];
            for (int r = 0; r < 3; ++r) sum[r] = g[0][r] + g[1][r] + g[2][r];
            const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            Vec3& normal = normals[x][y];
            Vec3& rho = albedo[x][y];
            if (length > 1e-12) {
                for (int r = 0; r < 3; ++r) normal[r] = sum[r] / length;
                for (int c = 0; c < 3; ++c)
                    rho[c] = std::sqrt(g[c][0] * g[c][0] + g[c][1] * g[c][1] + g[c][2] * g[c][2]);
            } else {
                normal = Vec3{{0.0, 0.0, 1.0}};
                rho = Vec3{};
            }
        }
    });
    return true;
}

}  // namespace tevra::bench
