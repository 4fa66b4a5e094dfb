/*
 * Refines the normals and albedo of one image in place. The lit measurements of each usable pixel
 * are found once; from them each reweighting freezes a quadratic data term per pixel and refits
 * the albedo. The sweeps then move only the normals, reading those frozen terms and the
 * neighbours' current normals. At the end both the refined maps and the saved estimate are scored
 * on the measurements, and the refinement is kept or dropped for the image as a whole.
 */
#include "robust/wide_refine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "basics/parallel.h"
#include "robust/robust_model.h"

namespace tevra::robust {

int RefineWide(const WideSamples& samples, const std::vector<std::uint8_t>& object,
               const WideParameters& model, const WideRefineParameters& parameters, int threads,
               std::vector<Vec3>& normal, std::vector<Vec3>& albedo) {
    const int width = samples.width, height = samples.height;
    const std::size_t pixels = samples.Pixels();
    std::vector<std::uint8_t> inside(pixels, 0);
    // The mask is fixed here from the incoming albedo and not taken again, although reweighting
    // rewrites the albedo, so the slots handed out below stay valid.
    for (std::size_t p = 0; p < pixels; ++p)
        inside[p] = (object.empty() || object[p] != 0) &&
                    (albedo[p][0] != 0.0 || albedo[p][1] != 0.0 || albedo[p][2] != 0.0);
    const int workers = ResolveThreadCount(threads);
    std::vector<WideScratch> scratch(static_cast<std::size_t>(workers), WideScratch(samples));
    const double meanLength = MeanLightLength(samples.lights);
    const std::vector<Vec3> estimate = normal, estimateAlbedo = albedo;
    std::vector<WideDataTerm> terms(pixels);
    // Each inside pixel's lit measurements, found once: every data term of the pixel starts
    // from them.
    const std::size_t n = static_cast<std::size_t>(samples.n);
    // Inside pixels are numbered consecutively, so the lit flags take n bytes per inside pixel
    // rather than per image pixel. Outside pixels keep slot 0, which belongs to the first inside
    // pixel, so a slot may be read only where inside is set.
    std::vector<std::size_t> slot(pixels, 0);
    std::size_t slots = 0;
    for (std::size_t p = 0; p < pixels; ++p)
        if (inside[p]) slot[p] = slots++;
    std::vector<std::uint8_t> lit(slots * n);
    ParallelForDynamic(0, height, workers, [&](int y, int worker) {
        WideScratch& t = scratch[static_cast<std::size_t>(worker)];
        for (int x = 0; x < width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * width + x;
            if (inside[p]) WideLitMeasurements(samples, p, model, t, lit.data() + slot[p] * n);
        }
    });
    const auto litOf = [&](std::size_t p) { return lit.data() + slot[p] * n; };
    // Rebuilds each term from the pixel's current normal and albedo, then stores the fitted
    // albedo, which the next reweighting starts from. Each pixel touches only its own entries, so
    // the rows are independent.
    const auto reweight = [&] {
        ParallelForDynamic(0, height, workers, [&](int y, int worker) {
            WideScratch& t = scratch[static_cast<std::size_t>(worker)];
            for (int x = 0; x < width; ++x) {
                const std::size_t p = static_cast<std::size_t>(y) * width + x;
                if (!inside[p]) continue;
                terms[p] = WideDataTermAt(samples, p, model, meanLength, normal[p], albedo[p], t,
                                          litOf(p));
                albedo[p] = terms[p].fitted;
            }
        });
    };
    // With the defaults this is (3 / 0.03)² = 10000; a pixel with rhoSum 100 then gets mu = 1.
    const double prior =
        (parameters.noise / parameters.priorAngle) * (parameters.noise / parameters.priorAngle);
    std::vector<std::uint8_t> moved(static_cast<std::size_t>(height), 0);
    int sweeps = 0;
    for (; sweeps < parameters.sweeps; ++sweeps) {
        // Sweep 0 always reweights, which fills the terms before they are first read.
        if (sweeps % parameters.reweightEvery == 0) reweight();
        std::fill(moved.begin(), moved.end(), 0);
        for (int colour = 0; colour < 2; ++colour)
            ParallelForDynamic(0, height, workers, [&](int y, int) {
                // The start alternates with the row, so the four neighbours of a pixel all have
                // the other colour and are not written during this half sweep.
                for (int x = (y + colour) % 2; x < width; x += 2) {
                    const std::size_t p = static_cast<std::size_t>(y) * width + x;
                    const WideDataTerm& term = terms[p];
                    // Also turns away NaN; rhoSum is a divisor below.
                    if (!inside[p] || !(term.rhoSum > 0.0)) continue;
                    double weightSum = 0.0;
                    Vec3 pull;
                    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
                    for (int k = 0; k < 4; ++k) {
                        const int qx = x + dx[k], qy = y + dy[k];
                        if (qx < 0 || qy < 0 || qx >= width || qy >= height) continue;
                        const std::size_t q = static_cast<std::size_t>(qy) * width + qx;
                        if (!inside[q]) continue;
                        // Equal normals give weight 1; at the default edgeDistance, a dot product
                        // of 0.94 gives 1 / (1 + 0.06 / 0.06) = 0.5.
                        const double w = 1.0 / (1.0 + (1.0 - Dot(normal[p], normal[q])) /
                                                          parameters.edgeDistance);
                        weightSum += w;
                        for (int c = 0; c < 3; ++c) pull[c] += w * normal[q][c];
                    }
                    const double mu = prior / (term.rhoSum * term.rhoSum);
                    double a[6], r[3];
                    std::copy(term.a, term.a + 6, a);
                    // The neighbour term is a multiple of the identity, so it adds only to the
                    // diagonal, entries 0, 3 and 5 of the packed symmetric matrix.
                    a[0] += mu * weightSum;
                    a[3] += mu * weightSum;
                    a[5] += mu * weightSum;
                    for (int c = 0; c < 3; ++c) r[c] = term.r[c] + mu * term.rhoSum * pull[c];
                    double b[3];
                    // A failed solve, or a solution without a usable length, leaves the old normal
                    // and does not count as movement.
                    if (!SolveSymmetric3(a, r, b)) continue;
                    const double length = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
                    if (!(length > 0.0) || !std::isfinite(length)) continue;
                    double change = 0.0;
                    for (int c = 0; c < 3; ++c) {
                        const double next = b[c] / length;
                        change = std::max(change, std::fabs(next - normal[p][c]));
                        normal[p][c] = next;
                    }
                    if (change > parameters.tolerance) moved[static_cast<std::size_t>(y)] = 1;
                }
            });
        // The break skips the loop's own increment, so the finished sweep is counted here:
        // stopping in the sweep with index 7 returns 8.
        if (std::find(moved.begin(), moved.end(), 1) == moved.end()) {
            ++sweeps;
            break;
        }
    }
    // The final albedo under the last weights; the estimate stays where the refined maps explain
    // the set's own measurements worse than it by more than keepMargin of its loss.
    std::vector<double> refinedLoss(static_cast<std::size_t>(height), 0.0);
    std::vector<double> ownLoss(static_cast<std::size_t>(height), 0.0);
    // Losses are gathered per row, since a row is handled by one worker. The estimate is scored
    // with its own saved albedo, not the refitted one.
    ParallelForDynamic(0, height, workers, [&](int y, int worker) {
        WideScratch& t = scratch[static_cast<std::size_t>(worker)];
        for (int x = 0; x < width; ++x) {
            const std::size_t p = static_cast<std::size_t>(y) * width + x;
            if (!inside[p]) continue;
            const WideDataTerm refined =
                WideDataTermAt(samples, p, model, meanLength, normal[p], albedo[p], t, litOf(p));
            albedo[p] = refined.fitted;
            refinedLoss[static_cast<std::size_t>(y)] += refined.loss;
            ownLoss[static_cast<std::size_t>(y)] +=
                WideDataTermAt(samples, p, model, meanLength, estimate[p], estimateAlbedo[p], t,
                               litOf(p))
                    .loss;
        }
    });
    double refinedSum = 0.0, ownSum = 0.0;  // rows added in order: the same on any threads
    for (int y = 0; y < height; ++y) {
        refinedSum += refinedLoss[static_cast<std::size_t>(y)];
        ownSum += ownLoss[static_cast<std::size_t>(y)];
    }
    // With keepMargin 0.02 and an estimate loss of 100, a refined loss of 101 is kept and one of
    // 103 restores both maps.
    if (refinedSum > ownSum * (1.0 + parameters.keepMargin)) {
        normal = estimate;
        albedo = estimateAlbedo;
    }
    return sweeps;
}

}  // namespace tevra::robust
