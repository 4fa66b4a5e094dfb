// The robust estimate of one pixel: thresholds, then least squares reweighted with Tukey's
// biweight (the model, the loss and their parameters: robust_model.h).
//
//  1. Classify the measurements (lit, shadowed, clipped).
//  2. Solve the lit ones by least squares. With fewer than three lit measurements, or lit lights
//     too close to coplanar, solve the unclipped ones instead (a dark value then reads as a light
//     at grazing angle, which is all one pixel can say; the refinement lets the neighbours decide),
//     and failing that all of them.
//  3. Lit solutions only: up to `reweightings` times, fit the albedo, weigh every lit measurement
//     by the biweight of its colour residual and solve again; stop when the weights repeat, or
//     keep the last solution when fewer than three weighted measurements remain. With
//     leastSquares every weight is 1: one more solve, with the channels weighed by the albedo.
//  4. The albedo of the final normal, limited as the maps hold it.
#pragma once

#include <cstdint>

#include "basics/simd_level.h"
#include "robust/robust_model.h"
#include "robust/robust_refine.h"

namespace tevra::robust {

// How a pixel's estimate was formed.
enum class PixelFit : std::uint8_t {
    Robust,    // from three or more lit measurements, reweighted
    Fallback,  // from the unclipped or all measurements, unweighted
    None,      // no solution: normal (0, 0, 1), albedo 0
};

// Estimates one pixel from samples[0..set.n−1]. Always writes a unit normal (or (0, 0, 1)) and
// per channel an albedo in [1, 255] or 0, whatever the inputs.
PixelFit EstimateRobustPixel(const PixelTriple* samples, const LightSet& set,
                             const ModelParameters& parameters, Vec3& normal, Vec3& albedo);

// EstimateRobustPixel of `count` pixels, pixel p's measurements at samples[p · set.n …], its
// results at normal[p], albedo[p] and (unless nullptr) fits[p]: the same bits at every level,
// several pixels per instruction above the scalar one.
void EstimateRobustPixels(const PixelTriple* samples, int count, const LightSet& set,
                          const ModelParameters& parameters, SimdLevel level, Vec3* normal,
                          Vec3* albedo, PixelFit* fits = nullptr);

// EstimateRobustPixel of every pixel of `input` into normal and albedo (column by column, like
// the input), on `threads` threads, several pixels per instruction where the processor allows.
void EstimateRobustMaps(const RefineInput& input, const ModelParameters& parameters, int threads,
                        Vec3* normal, Vec3* albedo);

}  // namespace tevra::robust
