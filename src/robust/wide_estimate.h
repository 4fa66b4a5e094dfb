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

#include "basics/pixel_map.h"

namespace tevra::robust {

// The measurements of a set, pixel by pixel: value ((y × width + x) × n + i) × 3 + c.
struct WideSamples {
    int width = 0;
    int height = 0;
    int n = 0;
    ZeroedBlock<float> values;
    std::vector<Vec3> lights;
    std::size_t Pixels() const { return static_cast<std::size_t>(width) * height; }
    const float* At(std::size_t pixel) const {
        return values.data() + pixel * static_cast<std::size_t>(n) * 3;
    }
};

struct WideParameters {
    double shadowAbsolute = 1.0;  // channel sum in grey levels: dark beyond the precision's noise
    double shadowRelative = 0.25;
    double referenceRank = 0.9;
    double upperRank = 0.7;
    double specularAngle = 30.0;
    double tukeyAbsolute = 1.0;
    double tukeyRelative = 0.08;
    int l1Steps = 4;
    double l1Floor = 0.05;
    int reweightings = 12;
    bool leastSquares = false;   // every measurement at weight 1, no thresholds
    double exponentScale = 6.0;  // grey levels: the scale at which γ is judged
    double exponentTie = 0.002;  // losses within this share of the least count as equal
};

// The per-pixel estimate of every pixel whose `object` byte is not zero (object empty: every
// pixel), written at y × width + x; other pixels get (0, 0, 1) and albedo 0. Albedo in grey
// levels, unclamped.
void EstimateWide(const WideSamples& samples, const std::vector<std::uint8_t>& object,
                  const WideParameters& parameters, int threads, std::vector<Vec3>& normal,
                  std::vector<Vec3>& albedo);

// The mean length of the finite lights (the Tukey scale's L).
double MeanLightLength(const std::vector<Vec3>& lights);

// One pixel's data term at normal n and albedo ρ: the normal equations Σ w l lᵀ b = Σ w J l over
// its lit measurements (step 1), w the biweight of the colour residual at n, ρ (1 with
// leastSquares), J the channels combined by ChannelWeights(ρ) (so b = ρ̄ n with ρ̄ the albedo so
// combined). `used` counts the measurements of non-zero weight.
struct WideDataTerm {
    double a[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double r[3] = {0.0, 0.0, 0.0};
    Vec3 channels;
    double rhoSum = 0.0;
    int used = 0;
    Vec3 fitted;        // each channel's albedo fitted to n under the weights
    double loss = 0.0;  // Σ of Tukey's ρ(r) / c² over the lit measurements
};
// What one thread reuses from pixel to pixel, for the set's lights: working rows, and each
// light's mirror direction of the viewing axis, (l / |l| + z) unscaled with its length.
struct WideScratch {
    std::vector<double> sums, sorted, weights, next, residuals;
    std::vector<std::uint8_t> use;
    std::vector<Vec3> mirror;
    std::vector<double> mirrorLength;
    explicit WideScratch(const WideSamples& samples);
};
// lit: the pixel's measurements of step 1 (1: lit) as WideLitMeasurements gives them, which
// depend on its values alone; nullptr: found here.
WideDataTerm WideDataTermAt(const WideSamples& samples, std::size_t pixel,
                            const WideParameters& parameters, double meanLength, const Vec3& normal,
                            const Vec3& albedo, WideScratch& scratch,
                            const std::uint8_t* lit = nullptr);

// Step 1 of one pixel: lit[i] 1 where measurement i is lit, else 0 (n bytes).
void WideLitMeasurements(const WideSamples& samples, std::size_t pixel,
                         const WideParameters& parameters, WideScratch& scratch, std::uint8_t* lit);

// The set's shading exponent γ (robust_model.h), from a sample of at most 1000 object pixels
// spread evenly over the object: for γ on the grid 0.80, 0.85, …, 1.50, then in steps of 0.01
// around the best, the estimate of every sampled pixel under the response of γ, judged by the
// mean Tukey loss ρ(r) / c² at the fixed scale c = exponentScale of the colour residuals r of the
// measurements above the absolute shadow floor, in the values as measured (so that every γ is
// judged in the same units). γ stays 1 unless the best lowers the loss by more than 2 %, and
// with fewer than 50 sampled pixels. The same on any number of threads.
double WideShadingExponent(const WideSamples& samples, const std::vector<std::uint8_t>& object,
                           const WideParameters& parameters, int threads);

// Reads every value v of the object's pixels (object empty: of every pixel) as
// 255 (v / 255)^(1 / γ): the model is linear in l · n again. The estimate and the refinement
// read no other pixel.
void ApplyWideResponse(WideSamples& samples, const std::vector<std::uint8_t>& object,
                       double exponent, int threads);

}  // namespace tevra::robust
