// The robust method and least squares on a full-precision set: any number of lights, values of
// any precision (files/float_set.h). The model and the loss are those of robust_model.h; the
// values are read in grey levels of the set's white (white_level.h), without a clipped level.
//
// Per pixel, with J_i the channel sum of measurement i:
//  1. Lit: J_i above shadowAbsolute and at least shadowRelative times the pixel's reference
//     level, the J at the `referenceRank` share of its measurements sorted by brightness (not the
//     brightest: on a shiny object that is a highlight, which would call the whole diffuse
//     shading shadow).
//  2. Least squares over the lit measurements (fewer than three: over all of them).
//  3. Unless leastSquares: least-absolute steps, then Tukey's biweight of the colour residual at
//     scale tukeyAbsolute + tukeyRelative |ρ| L, solved again until the weights repeat.
//  4. Each channel's albedo fitted to the normal over the weighted measurements.
// The results do not depend on the thread count.
#pragma once

#include <cstdint>
#include <vector>

#include "workspace/pixel_map.h"

namespace tevra::robust {

// The measurements of a set, pixel by pixel: value ((y × width + x) × n + i) × 3 + c.
struct WideSamples {
    int width = 0;
    int height = 0;
    int n = 0;
    std::vector<float> values;
    std::vector<Vec3> lights;
    std::size_t Pixels() const { return static_cast<std::size_t>(width) * height; }
    const float* At(std::size_t pixel) const {
        return values.data() + pixel * static_cast<std::size_t>(n) * 3;
    }
};

struct WideParameters {
    double shadowAbsolute = 1.0;  // channel sum in grey levels: dark beyond the precision's noise
    double shadowRelative = 0.1;
    double referenceRank = 0.9;
    double upperRank = 1.0;
    double tukeyAbsolute = 3.0;
    double tukeyRelative = 0.1;
    int l1Steps = 4;
    double l1Floor = 0.05;
    int reweightings = 12;
    bool leastSquares = false;  // every measurement at weight 1, no thresholds
};

// The per-pixel estimate of every pixel whose `object` byte is not zero (object empty: every
// pixel), written at y × width + x; other pixels get (0, 0, 1) and albedo 0. Albedo in grey
// levels, unclamped.
void EstimateWide(const WideSamples& samples, const std::vector<std::uint8_t>& object,
                  const WideParameters& parameters, int threads, std::vector<Vec3>& normal,
                  std::vector<Vec3>& albedo);

}  // namespace tevra::robust
