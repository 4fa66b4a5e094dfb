#include "baseline/literal_iterate.h"

#include <algorithm>
#include <cmath>

#include "estimation/triple_solve.h"

namespace tevra::bench {

namespace {

double PlainMedian(const double* values, int count, double low, double high) {
    if (count == 1) return values[0];
    if (count == 2) return (values[0] + values[1]) * 0.5;
    const double tie = 0.005 * (high - low), bound = std::fabs(low) + std::fabs(high) + 1;
    double e = count > 0 ? values[count - 1] : 0, lower = -bound, upper = bound, s = high - low;
    const int h = (count + 1) / 2;
    int steps = 0, above, below, ties;
    double ap, am;
    for (;;) {
        above = below = ties = 0;
        ap = bound;
        am = -bound;
        double weights = 0, weighted = 0;
        for (int i = 0; i < count; ++i) {
            const double v = values[i], d = std::fabs(v - e);
            if (d < tie) {
                ++ties;
            } else if (v > e) {
                ++above;
                ap = std::min(ap, v);
            } else {
                ++below;
                am = std::max(am, v);
            }
            const double w = 1 / (std::max(d, tie) + s);
            weights += w;
            weighted += w * v;
        }
        if (above <= h && below <= h) break;
        const double shift = weighted / weights - e;
        double next;
        if (above > below) {
            lower = e;
            next = shift >= 0 ? ap + shift : ap;
            if (next > upper) next = (upper + e) * 0.5;
        } else {
            upper = e;
            next = shift <= 0 ? am + shift : am;
            if (next < lower) next = (lower + e) * 0.5;
        }
        s = 1.5 * std::fabs(next - e);
        e = next;
        if (++steps == 10) return e;
    }
    if (count % 2 == 0) {
        if (ties >= 2) return e;
        if (above == below) return (am + ap) * 0.5;
        return above > below ? (e + ap) * 0.5 : (am + e) * 0.5;
    }
    return ties >= 1 ? e : (above > below ? ap : am);
}

}  // namespace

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
                LightInverse inverse;
                InvertLightTriple(view.m_lights[l[0]], view.m_lights[l[1]], view.m_lights[l[2]],
                                  view.m_epsilon, inverse);
                double intensity[3][3];
                for (int c = 0; c < 3; ++c)
                    for (int j = 0; j < 3; ++j) intensity[c][j] = view.m_images[l[j]][x][y][c];
                // Each channel's scaled normal s = M⁻¹ · I adds (w · s) / |s|.
                double acc[3] = {0, 0, 0};
                for (int c = 0; c < 3; ++c) {
                    const double* i = intensity[c];
                    const double mean = (i[0] + i[1] + i[2]) / 3.0;
                    const double w = mean * mean;
                    double s[3];
                    for (int r = 0; r < 3; ++r)
                        s[r] = inverse.row[r][0] * i[0] + inverse.row[r][1] * i[1] +
                               inverse.row[r][2] * i[2];
                    const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
                    if (length > view.m_epsilon)
                        for (int r = 0; r < 3; ++r) acc[r] += w * s[r] / length;
                }
                Vec3 normal{{10000, 10000, 10000}};
                const double length =
                    std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2]);
                if (length > view.m_epsilon)
                    for (int q = 0; q < 3; ++q) normal[q] = acc[q] / length;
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
                double g = v.NeighbourMean(x, y, v.m_albedoNew, c);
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
                double med = PlainMedian(m_albedoSample.data(), count, 0, 256);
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
                const double med = PlainMedian(m_normalSample.data(), count, -1, 1);
                blend[q] = med + v.m_normalMeanWeight * v.NeighbourMean(x, y, v.m_normalNew, q);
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

}  // namespace tevra::bench
