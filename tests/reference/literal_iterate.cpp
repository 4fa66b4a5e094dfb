#include "reference/literal_iterate.h"

#include <algorithm>
#include <cmath>

#include "reference/literal_median.h"

namespace tevra::reference {

namespace {

// The candidate normal of one triple at one pixel: the light matrix (rows a, b, c) inverted
// through its cross products, then each channel's scaled normal M⁻¹ · I added as its unit
// vector, weighted by the square of the channel's mean. Leaves 10000 when no vector forms.
Vec3 CandidateNormal(const Vec3& a, const Vec3& b, const Vec3& c, const double intensity[3][3],
                     double epsilon) {
    const double det = a[0] * b[1] * c[2] + b[0] * c[1] * a[2] + c[0] * a[1] * b[2] -
                       a[0] * c[1] * b[2] - c[0] * b[1] * a[2] - b[0] * a[1] * c[2];
    const double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2],
                          b[0] * c[1] - b[1] * c[0]};
    const double ca[3] = {c[1] * a[2] - c[2] * a[1], c[2] * a[0] - c[0] * a[2],
                          c[0] * a[1] - c[1] * a[0]};
    const double ab[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                          a[0] * b[1] - a[1] * b[0]};
    double inverse[3][3];
    for (int r = 0; r < 3; ++r) {
        inverse[r][0] = bc[r] / det;
        inverse[r][1] = ca[r] / det;
        inverse[r][2] = ab[r] / det;
    }
    double acc[3] = {0, 0, 0};
    for (int channel = 0; channel < 3; ++channel) {
        const double* i = intensity[channel];
        const double mean = (i[0] + i[1] + i[2]) / 3.0;
        const double w = mean * mean;
        double s[3];
        for (int r = 0; r < 3; ++r)
            s[r] = inverse[r][0] * i[0] + inverse[r][1] * i[1] + inverse[r][2] * i[2];
        const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        if (length > epsilon)
            for (int r = 0; r < 3; ++r) acc[r] += w * s[r] / length;
    }
    Vec3 normal{{10000, 10000, 10000}};
    const double length = std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2]);
    if (length > epsilon)
        for (int q = 0; q < 3; ++q) normal[q] = acc[q] / length;
    return normal;
}

}  // namespace

double LiteralNeighbourMean(const CTevraView& view, int x, int y, const Vec3Map& map, int k) {
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    double sum = 0;
    int n = 0;
    for (int i = 0; i < 4; ++i)
        if (nx[i] >= 0 && nx[i] < view.m_width && ny[i] >= 0 && ny[i] < view.m_height) {
            sum += map[nx[i]][ny[i]][k];
            ++n;
        }
    return n > 0 ? sum / n : 0;
}

LiteralIterate::LiteralIterate(CTevraView& view) : m_view(view) {
    const int n = view.m_pairCount, w = view.m_width, h = view.m_height;
    for (int mask = 0; mask < (1 << n); ++mask) {
        std::vector<int> bits;
        for (int b = 0; b < n; ++b)
            if (mask & (1 << b)) bits.push_back(b);
        if (bits.size() == 3) m_tripleLights.insert(m_tripleLights.end(), bits.begin(), bits.end());
    }
    m_triples = static_cast<int>(m_tripleLights.size() / 3);
    for (auto& table : m_candidates)
        table.assign(static_cast<std::size_t>(w) * h * m_triples, 10000.0);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (int t = 0; t < m_triples; ++t) {
                const int* l = &m_tripleLights[3 * t];
                double intensity[3][3];
                for (int c = 0; c < 3; ++c)
                    for (int j = 0; j < 3; ++j) intensity[c][j] = view.m_images[l[j]][x][y][c];
                const Vec3 normal = CandidateNormal(view.m_lights[l[0]], view.m_lights[l[1]],
                                                    view.m_lights[l[2]], intensity, view.m_epsilon);
                const std::size_t at = (static_cast<std::size_t>(x) * h + y) * m_triples + t;
                for (int q = 0; q < 3; ++q) m_candidates[q][at] = normal[q];
            }
    m_ratios.resize(static_cast<std::size_t>(n));
    m_albedoSample.resize(static_cast<std::size_t>(n + 4 * view.m_albedoMedianWeight));
    m_normalSample.resize(static_cast<std::size_t>(m_triples + 4 * view.m_normalMedianWeight));
    m_albedoWork.Allocate(w, h);
    m_normalWork.Allocate(w, h);
}

void LiteralIterate::Step(double& albedoChange, double& normalChange) {
    CTevraView& v = m_view;
    const int n = v.m_pairCount, w = v.m_width, h = v.m_height;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            auto inside = [&](int i) { return nx[i] >= 0 && nx[i] < w && ny[i] >= 0 && ny[i] < h; };
            const Vec3 current = v.m_normalNew[x][y];
            for (int c = 0; c < 3; ++c) {
                double neighbours[4];
                for (int i = 0; i < 4; ++i)
                    neighbours[i] = inside(i) ? v.m_albedoNew[nx[i]][ny[i]][c] : 10000;
                for (int s = 0; s < n; ++s) {
                    const Vec3& l = v.m_lights[s];
                    const double d = l[0] * current[0] + l[1] * current[1] + l[2] * current[2];
                    m_ratios[s] = 10000;
                    if (d > v.m_epsilon) {
                        const double r = v.m_images[s][x][y][c] / d;
                        if (r > 1 && r < 255) m_ratios[s] = r;
                    }
                }
                double g = LiteralNeighbourMean(v, x, y, v.m_albedoNew, c);
                if (g < 1)
                    g = 1;
                else if (g > 255)
                    g = 255;
                int count = 0;
                for (int s = 0; s < n; ++s)
                    if (m_ratios[s] < 1000) m_albedoSample[count++] = m_ratios[s];
                for (int i = 0; i < 4; ++i)
                    if (neighbours[i] < 1000)
                        for (int r = 0; r < v.m_albedoMedianWeight; ++r)
                            m_albedoSample[count++] = neighbours[i];
                double med =
                    LiteralMedian(m_albedoSample.data(), count, 0, 256, &m_albedoMedianWork);
                if (med < 1 || med > 255) med = g;
                m_albedoWork[x][y][c] =
                    (med + v.m_albedoMeanWeight * g) / (v.m_albedoMeanWeight + 1);
            }
            double blend[3];
            for (int q = 0; q < 3; ++q) {
                int count = 0;
                for (int t = 0; t < m_triples; ++t) {
                    const double value =
                        m_candidates[q][(static_cast<std::size_t>(x) * h + y) * m_triples + t];
                    if (value < 1000) m_normalSample[count++] = value;
                }
                for (int i = 0; i < 4; ++i) {
                    const double value = inside(i) ? v.m_normalNew[nx[i]][ny[i]][q] : 10000;
                    if (value < 1000)
                        for (int r = 0; r < v.m_normalMedianWeight; ++r)
                            m_normalSample[count++] = value;
                }
                const double med =
                    LiteralMedian(m_normalSample.data(), count, -1, 1, &m_normalMedianWork);
                blend[q] =
                    med + v.m_normalMeanWeight * LiteralNeighbourMean(v, x, y, v.m_normalNew, q);
            }
            const double length =
                std::sqrt(blend[0] * blend[0] + blend[1] * blend[1] + blend[2] * blend[2]);
            Vec3 out = current;
            if (length > v.m_epsilon) {
                const Vec3 u{{blend[0] / length, blend[1] / length, blend[2] / length}};
                out = u;
                if (u[2] < 0.01) {
                    const double len = std::sqrt(u[0] * u[0] + u[1] * u[1]);
                    if (len <= v.m_epsilon) {
                        out = Vec3{{0, 0, 1}};
                    } else {
                        const double px = u[0] / len, py = u[1] / len;
                        const double r = std::sqrt(px * px + py * py + 0.0001);
                        out = Vec3{{px / r, py / r, 0.01 / r}};
                    }
                }
            }
            m_normalWork[x][y] = out;
        }
    albedoChange = normalChange = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 3; ++c)
                albedoChange += std::fabs(v.m_albedoNew[x][y][c] - m_albedoWork[x][y][c]);
            const Vec3& a = v.m_normalNew[x][y];
            const Vec3& b = m_normalWork[x][y];
            normalChange += 1 - (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
            v.m_albedoNew[x][y] = m_albedoWork[x][y];
            v.m_normalNew[x][y] = m_normalWork[x][y];
        }
}

}  // namespace tevra::reference
