#include "import/light_selection.h"

#include <algorithm>
#include <cmath>

namespace tevra::import {

namespace {

// The cosine of the angle between two directions; −2 when one is a zero vector (never nearest).
double Cosine(const Vec3& a, const Vec3& b) {
    const double la = Norm(a);
    const double lb = Norm(b);
    if (!(la > 0.0) || !(lb > 0.0)) return -2.0;
    return std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0);
}

}  // namespace

std::vector<int> SelectSpreadLights(const std::vector<Vec3>& lights, int count) {
    const int n = static_cast<int>(lights.size());
    std::vector<int> chosen;
    if (count <= 0 || n == 0) return chosen;
    std::vector<bool> taken(static_cast<std::size_t>(n), false);
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (Cosine(lights[static_cast<std::size_t>(i)], Vec3{{0, 0, 1}}) >
            Cosine(lights[static_cast<std::size_t>(first)], Vec3{{0, 0, 1}}))
            first = i;
    chosen.push_back(first);
    taken[static_cast<std::size_t>(first)] = true;
    // The largest cosine to the chosen set is the smallest angle to it.
    std::vector<double> nearest(static_cast<std::size_t>(n), -2.0);
    while (static_cast<int>(chosen.size()) < std::min(count, n)) {
        const Vec3& last = lights[static_cast<std::size_t>(chosen.back())];
        int best = -1;
        for (int i = 0; i < n; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (taken[k]) continue;
            nearest[k] = std::max(nearest[k], Cosine(lights[k], last));
            const bool zero = Cosine(lights[k], lights[k]) < -1.0;
            const double score = zero ? 3.0 : nearest[k];  // zero vectors last
            if (best < 0) {
                best = i;
                continue;
            }
            const std::size_t b = static_cast<std::size_t>(best);
            const double bestScore = Cosine(lights[b], lights[b]) < -1.0 ? 3.0 : nearest[b];
            if (score < bestScore) best = i;
        }
        chosen.push_back(best);
        taken[static_cast<std::size_t>(best)] = true;
    }
    return chosen;
}

}  // namespace tevra::import
