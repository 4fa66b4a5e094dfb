/*
 * Finds one pixel's normal and albedo by solving small linear systems, each giving a vector b
 * along the normal. A bit mask built from ClassifyMeasurements says which measurements enter a
 * solve; UnitOf turns b into the normal n, and FitAlbedo then fits the colour with n held fixed.
 * In the reweighting loop the residuals of one solution set the weights of the next, so n, weights
 * and used change together, and only after a solve has succeeded.
 */
#include "robust/robust_estimate.h"

#include <bit>
#include <cmath>

namespace tevra::robust {

namespace {

// Weighted least squares over the measurements of `use` (w nullptr: all 1): Σ w l lᵀ b = Σ w J l,
// J the channels combined with the weights `channels` (nullptr: their sum; robust_model.h).
bool SolveWeighted(const PixelTriple* samples, const LightSet& set, const Response& response,
                   std::uint16_t use, const double* w, double b[3],
                   const Vec3* channels = nullptr) {
    double a[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double r[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (int i = 0; i < set.n; ++i) {
        if (!(use & (1u << i))) continue;
        const double weight = w ? w[i] : 1.0;
        // Written so that a NaN weight is dropped too. Weights of 0 do not count: five
        // measurements of which three weigh 0 leave two, and no solution.
        if (!(weight > 0.0)) continue;
        ++count;
        const double value =
            channels ? Combine(samples[i], response, *channels) : response.Sum(samples[i]);
        AddMeasurement(set.lights[i], weight, value, a, r);
    }
    return count >= 3 && SolveSymmetric3(a, r, b);
}

}  // namespace

PixelFit EstimateRobustPixel(const PixelTriple* samples, const LightSet& set,
                             const ModelParameters& parameters, Vec3& normal, Vec3& albedo) {
    normal = Vec3{{0.0, 0.0, 1.0}};
    albedo = Vec3{};
    const Response& response = parameters.response;
    const MeasurementClasses classes = ClassifyMeasurements(samples, set, parameters);

    double b[3];
    PixelFit fit = PixelFit::Robust;
    std::uint16_t use = classes.lit;
    if (!SolveWeighted(samples, set, response, use, nullptr, b)) {
        fit = PixelFit::Fallback;
        // The least dark shadowed measurements first: they are the nearest to being lit.
        std::uint16_t rest = classes.shadowed;
        bool solved = false;
        while (rest && !solved) {
            int brightest = -1;
            // Starting below 0 lets a black measurement win as well, so brightest is an index
            // whenever rest has a bit left; equal sums go to the lower index.
            double level = -1.0;
            for (int i = 0; i < set.n; ++i) {
                if (!(rest & (1u << i))) continue;
                const double sum =
                    static_cast<double>(samples[i][0]) + samples[i][1] + samples[i][2];
                if (sum > level) {
                    level = sum;
                    brightest = i;
                }
            }
            const auto bit = static_cast<std::uint16_t>(1u << brightest);
            // Measurements move over one at a time and stay: with lights 0 and 1 lit and shadowed
            // sums of 40 for light 2 and 25 for light 3, light 2 joins first, and light 3 only if
            // that solve fails.
            rest = static_cast<std::uint16_t>(rest & ~bit);
            use = static_cast<std::uint16_t>(use | bit);
            solved = SolveWeighted(samples, set, response, use, nullptr, b);
        }
        if (!solved) {
            use |= classes.clipped;
            if (!SolveWeighted(samples, set, response, use, nullptr, b)) return PixelFit::None;
        }
    }
    Vec3 n;
    if (!UnitOf(b, n)) return PixelFit::None;

    double weights[kMaxLights] = {};
    const double* used = nullptr;  // the weights of the solution n: all 1 at first
    // With three lit measurements there is nothing to weigh: each is needed.
    if (fit == PixelFit::Robust && std::popcount(use) > 3) {
        double next[kMaxLights] = {};
        // L1 passes found unnecessary are not lost: with 2 and 5 steps the biweight may then run
        // up to 7 times.
        const int steps = parameters.l1Steps + parameters.reweightings;
        bool l1Needed = !parameters.leastSquares;
        for (int step = 0; step < steps; ++step) {
            bool l1 = l1Needed && step < parameters.l1Steps;
            const Vec3 rho = FitAlbedo(samples, set, response, use, used, n);
            const double rhoLength = Norm(rho);
            const double scale =
                parameters.tukeyAbsolute + parameters.tukeyRelative * rhoLength * set.meanLength;
            double residuals[kMaxLights] = {};
            double largest = 0.0;
            for (int i = 0; i < set.n; ++i) {
                if (!(use & (1u << i))) continue;
                const Vec3& l = set.lights[i];
                const double s = Dot(l, n);
                const double shading = s > 0.0 ? s : 0.0;
                double squared = 0.0;
                for (int c = 0; c < 3; ++c) {
                    const double r = response(samples[i][c]) - rho[c] * shading;
                    squared += r * r;
                }
                residuals[i] = std::sqrt(squared);
                largest = std::fmax(largest, residuals[i]);
            }
            // When the least-squares fit already leaves every residual within the biweight's
            // scale there is no outlier to pull it away from, and the biweight can start at once.
            if (step == 0 && largest < scale) {
                l1Needed = false;
                l1 = false;
            }
            for (int i = 0; i < set.n; ++i) {
                next[i] = 0.0;
                if (!(use & (1u << i))) continue;
                // A weight of 1 / r makes least squares act like a sum of absolute residuals. The
                // floor bounds it: with a floor of 1, residuals of 4 and 0.1 weigh 0.25 and 1.
                if (parameters.leastSquares)
                    next[i] = 1.0;
                else
                    next[i] = l1 ? 1.0 / std::fmax(residuals[i], parameters.l1Floor)
                                 : TukeyWeight(residuals[i], scale);
            }
            // An L1 pass does not count as a repeat, as biweight passes may follow, nor does the
            // first pass, when weights does not yet hold the ones behind n. With leastSquares the
            // second pass finds all ones again and stops.
            bool same = !l1 && used != nullptr;
            for (int i = 0; i < set.n && same; ++i) same = next[i] == weights[i];
            if (same) break;
            double nb[3];
            Vec3 nn;
            const Vec3 channels = ChannelWeights(rho);
            if (!SolveWeighted(samples, set, response, use, next, nb, &channels) || !UnitOf(nb, nn))
                break;
            n = nn;
            for (int i = 0; i < set.n; ++i) weights[i] = next[i];
            used = weights;
        }
    }

    const Vec3 rho = FitAlbedo(samples, set, response, use, used, n);
    normal = n;
    // The fit is in linearised values but the limits of 1 and 255 apply to stored ones, so the
    // conversion comes first.
    for (int c = 0; c < 3; ++c) albedo[c] = StoredAlbedo(response.ToStored(rho[c]));
    return fit;
}

}  // namespace tevra::robust
