// The shading exponent γ of a set (robust_model.h), from the set's own images: the γ under which
// the robust estimate explains the measurements best. Real matte surfaces darken towards grazing
// light faster than Lambert's law, and one exponent for the whole set captures most of it; a
// rendered Lambertian set comes out at γ = 1.
//
//  1. Sample every kStride-th pixel in both directions with at least five lit measurements (two
//     more than the unknowns, so that a highlight can be told from a wrong γ; with fewer lights
//     than five γ stays 1), at most kMaxSamples of them, evenly spaced.
//  2. For each γ on the grid 0.80, 0.85, …, 1.50, and then in steps of 0.01 around the best: the
//     robust estimate of every sampled pixel with the relative shadow threshold off (the dim
//     measurements are where the exponents differ most), and the mean over its measurements
//     above the noise floor of Tukey's loss ρ(r) / c² at the fixed scale c = tukeyAbsolute (r the
//     colour residual in grey levels of the values as measured, not as linearised, so that every
//     γ is judged in the same units; the biweight's part that grows with the albedo tolerates
//     model error, which is what is judged here).
//  3. Keep γ = 1 unless the best γ lowers the summed loss by more than kPreference of it: Lambert's
//     law stands unless the data clearly say otherwise, so that noise and highlights cannot move
//     a Lambertian set's result (on the generated scenes the best γ gains at most 0.8 %, on the
//     real ball about 3 % and 5 %). Also γ = 1 when fewer than kMinSamples pixels qualify.
// Each γ's sum is taken over fixed chunks of the samples, added in order: the same on any number
// of threads.
#pragma once

#include <cstddef>
#include <vector>

#include "robust/robust_refine.h"

namespace tevra::robust {

inline constexpr int kStride = 4;
inline constexpr int kMaxSamples = 1000;
inline constexpr int kMinSamples = 50;
inline constexpr double kPreference = 0.02;

// The set's sampled pixels (step 1 above), as offsets into the images in column order; empty
// when fewer than kMinSamples qualify, found on `threads` threads. The outlier test samples the
// same pixels.
std::vector<std::size_t> SampledPixels(const RefineInput& input, const ModelParameters& model,
                                       int threads = 1);

// γ for the images of `input` (only width, height, images and lights are read), with `model`'s
// thresholds and loss (its response is ignored).
double EstimateShadingExponent(const RefineInput& input, const ModelParameters& model, int threads);

}  // namespace tevra::robust
