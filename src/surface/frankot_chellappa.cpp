#include "surface/frankot_chellappa.h"

#include <fftw3.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace tevra::surface {

namespace {

constexpr double kPi = 3.141592653589793;

// The two plans and their buffers for one mirrored frame of 2W × 2H.
class FourierPlans {
  public:
    FourierPlans(int width, int height)
        : m_columns(2 * width), m_rows(2 * height), m_halfColumns(m_columns / 2 + 1) {
        const std::size_t realSize = static_cast<std::size_t>(m_columns) * m_rows;
        const std::size_t complexSize = static_cast<std::size_t>(m_halfColumns) * m_rows;
        m_real = static_cast<double*>(fftw_malloc(sizeof(double) * realSize));
        m_spectrum = static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * complexSize));
        if (!m_real || !m_spectrum) {
            Release();
            throw std::bad_alloc();
        }
        const unsigned flags = FFTW_ESTIMATE | FFTW_NO_SIMD | FFTW_DESTROY_INPUT;
        m_forward = fftw_plan_dft_r2c_2d(m_rows, m_columns, m_real, m_spectrum, flags);
        m_inverse = fftw_plan_dft_c2r_2d(m_rows, m_columns, m_spectrum, m_real, flags);
        if (!m_forward || !m_inverse) {
            Release();
            throw std::bad_alloc();
        }
        // The eigenvalues of the periodic 5-point Laplacian, one factor per axis.
        m_cosColumns.resize(static_cast<std::size_t>(m_halfColumns));
        for (int k = 0; k < m_halfColumns; ++k)
            m_cosColumns[k] = 2.0 * std::cos(2.0 * kPi * k / m_columns) - 2.0;
        m_cosRows.resize(static_cast<std::size_t>(m_rows));
        for (int k = 0; k < m_rows; ++k)
            m_cosRows[k] = 2.0 * std::cos(2.0 * kPi * k / m_rows) - 2.0;
    }
    ~FourierPlans() { Release(); }
    FourierPlans(const FourierPlans&) = delete;
    FourierPlans& operator=(const FourierPlans&) = delete;

    // Solves the periodic Poisson equation Δh = f in place on the real buffer (mean 0).
    void SolvePoisson() {
        fftw_execute(m_forward);
        const double scale = 1.0 / (static_cast<double>(m_columns) * m_rows);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < m_halfColumns; ++c) {
                fftw_complex& z = m_spectrum[static_cast<std::size_t>(r) * m_halfColumns + c];
                const double eigen = m_cosColumns[c] + m_cosRows[r];
                const double factor = (r == 0 && c == 0) ? 0.0 : scale / eigen;
                z[0] *= factor;
                z[1] *= factor;
            }
        fftw_execute(m_inverse);
    }

    double* Real() { return m_real; }
    int Columns() const { return m_columns; }

  private:
    void Release() {
        if (m_forward) fftw_destroy_plan(m_forward);
        if (m_inverse) fftw_destroy_plan(m_inverse);
        if (m_real) fftw_free(m_real);
        if (m_spectrum) fftw_free(m_spectrum);
        m_forward = m_inverse = nullptr;
        m_real = nullptr;
        m_spectrum = nullptr;
    }

    int m_columns, m_rows, m_halfColumns;
    double* m_real = nullptr;
    fftw_complex* m_spectrum = nullptr;
    fftw_plan m_forward = nullptr;
    fftw_plan m_inverse = nullptr;
    std::vector<double> m_cosColumns, m_cosRows;
};

// FFTW's planner is not thread-safe, and the buffers are shared: one lock covers both.
std::mutex g_planLock;

FourierPlans& PlansFor(int width, int height) {
    static std::map<std::pair<int, int>, std::unique_ptr<FourierPlans>> cache;
    auto& slot = cache[{width, height}];
    if (!slot) slot = std::make_unique<FourierPlans>(width, height);
    return *slot;
}

}  // namespace

std::vector<double> IntegrateFrankotChellappa(const GradientField& g) {
    const int w = g.width, h = g.height;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    // The slopes of the mirrored 2W × 2H frame at extended column c and row r.
    auto source = [&](int c, int r, double& p, double& q) {
        int x = c, y = r;
        double signP = 1.0, signQ = 1.0;
        if (x < 0) x += 2 * w;
        if (x >= 2 * w) x -= 2 * w;
        if (y < 0) y += 2 * h;
        if (y >= 2 * h) y -= 2 * h;
        if (x >= w) {
            x = 2 * w - 1 - x;
            signP = -1.0;
        }
        if (y >= h) {
            y = 2 * h - 1 - y;
            signQ = -1.0;
        }
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        p = signP * g.p[i];
        q = signQ * g.q[i];
    };

    std::vector<double> heights(pixels, 0.0);
    std::lock_guard<std::mutex> lock(g_planLock);
    FourierPlans& plans = PlansFor(w, h);
    double* f = plans.Real();
    const int columns = plans.Columns();
    // Divergence of the mean neighbour slopes: (p(x+1) − p(x−1)) / 2 + (q(y+1) − q(y−1)) / 2,
    // the right-hand side of the least-squares normal equations.
    for (int r = 0; r < 2 * h; ++r)
        for (int c = 0; c < columns; ++c) {
            double pr, qr, pl, ql, pd, qd, pu, qu;
            source(c + 1, r, pr, qr);
            source(c - 1, r, pl, ql);
            source(c, r + 1, pd, qd);
            source(c, r - 1, pu, qu);
            f[static_cast<std::size_t>(r) * columns + c] = 0.5 * (pr - pl) + 0.5 * (qd - qu);
        }
    plans.SolvePoisson();

    double sum = 0.0;
    std::size_t count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (!g.domain[i]) continue;
            heights[i] = f[static_cast<std::size_t>(y) * columns + x];
            sum += heights[i];
            ++count;
        }
    const double mean = count ? sum / static_cast<double>(count) : 0.0;
    for (std::size_t i = 0; i < pixels; ++i)
        if (g.domain[i]) heights[i] -= mean;
    return heights;
}

}  // namespace tevra::surface
