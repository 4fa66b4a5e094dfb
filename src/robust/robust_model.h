// The robust estimator's model, shared by the per-pixel estimate and the refinement.
//
// Model. Measurement i of a pixel (colour I_i = (red, green, blue), light l_i as read) follows
//     I_i = ρ · max(0, l_i · n)^γ
// with one unit normal n for all three channels, one albedo ρ per channel and one shading
// exponent γ for the whole set (γ = 1 is Lambert's law; robust_exponent.h finds γ from the
// images). Every fit below works on the values read through Response, in which the model is
// linear again: I'_i = ρ' max(0, l_i · n). Measurements that
// break it are of three kinds: clipped (a channel at the top of the 8-bit range), shadowed
// (attached or cast shadow: near black although l_i · n may be positive) and highlights
// (specular light added to every channel).
//
// Thresholds (before any fit). A measurement is clipped when a channel is at or above
// `saturation`; it is shadowed when its channel sum J_i is at or below `shadowAbsolute` or
// below `shadowRelative` times the largest J of the pixel's unclipped measurements. A light
// whose components are not all finite gives no measurement at all.
//
// Loss. Tukey's biweight on the colour residual r_i = |I_i − ρ (l_i · n)| (Euclidean over the
// three channels, in grey levels): weight (1 − (r/c)²)² for r < c, otherwise 0, with the scale
// c = tukeyAbsolute + tukeyRelative · |ρ| · (mean light length). Tukey gives a highlight exactly
// zero weight, so the inliers alone decide; its scale follows the pixel's brightness because
// real surfaces depart from the model in proportion to their brightness.
//
// Parameters, in grey levels of 8-bit values, fixed for every set (only γ is the set's own):
// 255 is the only value a clipped channel can hold; a channel sum of 6 is two grey levels per
// channel, the quantisation and sensor noise floor; below a tenth of the pixel's brightest,
// real surfaces leave the model near the shadow edge (the thresholds are applied to the values
// as measured); 12 grey levels of colour residual is a few times the noise, and a tenth of the
// brightness the model error a real surface shows. The residuals are taken on the linearised
// values. A set whose measurements show no outliers at all (robust_outliers.h: a rendered set,
// rounded and nothing else) is solved with the quantisation floor alone (a channel sum of 3, no
// relative threshold) and plain least squares in place of the biweight: there every guard only
// throws evidence away (on the rendered bunny 0.174° → 0.149°).
//
// Normal. With weights w_i, the scaled normal b solves Σ w_i l_i l_iᵀ b = Σ w_i J_i l_i, and
// n = b / |b|, with J_i = Σ_c ρ_c I_ic (scaled to three in sum of the weights): least squares of
// the colour residual above over one n, since each channel says ρ_c n with noise of the same
// grey levels, so a channel counts in proportion to its albedo. The first solve, before any
// albedo is known, takes the plain channel sum (ρ grey). On the bunny set this takes the estimate
// from 0.178° to 0.174°, generated n = 10 from 0.69° to 0.60°. Each channel's albedo given n is the
// weighted least-squares ρ_c = Σ w_i I_ic (l_i · n) / Σ w_i (l_i · n)² over the measurements with
// l_i · n > 0.
#pragma once

#include <cmath>
#include <cstdint>

#include "basics/pixel_map.h"

namespace tevra::robust {

// Most measurements one pixel can have.
inline constexpr int kMaxLights = 16;

// The measured value as the linear model reads it. A set whose surfaces darken towards grazing
// light faster than Lambert's law (I = ρ (l · n)^γ with γ > 1, as real matte paints do) becomes
// linear in l · n once every value v is read as v' = 255 (v / 255)^(1 / γ): then
// v' = ρ' (l · n) with ρ' = 255 (ρ / 255)^(1 / γ). With γ = 1 every value reads as itself.
class Response {
  public:
    Response() : Response(1.0) {}
    explicit Response(double exponent);
    double Exponent() const { return m_exponent; }
    double operator()(std::uint8_t v) const { return m_value[v]; }
    // The channel sum of a measurement, read linearly.
    double Sum(const PixelTriple& s) const { return m_value[s[0]] + m_value[s[1]] + m_value[s[2]]; }
    // ρ of a linear albedo ρ' (what the maps hold), and back.
    double ToStored(double linear) const;
    double FromStored(double stored) const;

  private:
    double m_exponent;
    double m_value[256];
};

struct ModelParameters {
    Response response;            // Lambert's law unless the set says otherwise
    double saturation = 255.0;    // only values at the top are clipped: 254 is still a value
    double shadowAbsolute = 6.0;  // channel sum of a measurement lost in the noise floor
    double shadowRelative = 0.1;
    double tukeyAbsolute = 12.0;  // grey levels of colour residual: noise and quantisation
    double tukeyRelative = 0.1;
    int l1Steps = 4;       // least-absolute reweighting steps before the biweight
    double l1Floor = 0.5;  // grey levels: residuals below it weigh alike (quantisation)
    int reweightings = 8;  // biweight reweighting steps of the estimate
    // Every lit measurement at weight 1 (least squares of the colour residual) instead of the
    // least-absolute steps and the biweight: for a set without outliers (robust_outliers.h).
    bool leastSquares = false;
};

// The loaded lights, with what every pixel shares.
struct LightSet {
    int n = 0;
    Vec3 lights[kMaxLights];
    bool finite[kMaxLights] = {};
    double meanLength = 1.0;  // mean length of the finite lights (scales the Tukey scale)
};

// Copies lights[0..n−1] (n ≤ kMaxLights) and marks the finite ones.
LightSet MakeLightSet(const Vec3* lights, int n);

// True when some triple of finite lights has |a · (b × c)| ≥ epsilon: the test by which
// Compute refuses a triple, applied to the best triple the set has.
bool HasUsableTriple(const LightSet& set, double epsilon);

// Bit i set: measurement i is in the class.
struct MeasurementClasses {
    std::uint16_t lit = 0;       // finite light, not clipped, not shadowed
    std::uint16_t shadowed = 0;  // finite light, not clipped, too dark
    std::uint16_t clipped = 0;   // finite light, some channel at the saturation level
};

// The thresholds above for one pixel's measurements samples[0..set.n−1].
MeasurementClasses ClassifyMeasurements(const PixelTriple* samples, const LightSet& set,
                                        const ModelParameters& parameters);

// Tukey's biweight of residual r at scale c (c > 0).
inline double TukeyWeight(double r, double c) {
    if (!(r < c)) return 0.0;
    const double u = r / c;
    const double v = 1.0 - u * u;
    return v * v;
}

// Solves the symmetric 3 × 3 system a b = r (a given by its six upper entries
// a00 a01 a02 a11 a12 a22) by cofactors. False, leaving b untouched, when the determinant is
// not above 1e-12 times the cube of the mean diagonal (too close to singular to give a normal)
// or the solution is not finite.
bool SolveSymmetric3(const double a[6], const double r[3], double b[3]);

// b / |b|, or false when b has no finite, non-zero length.
inline bool UnitOf(const double b[3], Vec3& normal) {
    const double length = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    normal = Vec3{{b[0] / length, b[1] / length, b[2] / length}};
    return true;
}

// Adds measurement l with weight w and channel sum J to the normal equations a b = r
// (a in the upper-entry order of SolveSymmetric3).
inline void AddMeasurement(const Vec3& l, double w, double sum, double a[6], double r[3]) {
    a[0] += w * l[0] * l[0];
    a[1] += w * l[0] * l[1];
    a[2] += w * l[0] * l[2];
    a[3] += w * l[1] * l[1];
    a[4] += w * l[1] * l[2];
    a[5] += w * l[2] * l[2];
    for (int k = 0; k < 3; ++k) r[k] += w * sum * l[k];
}

// Per channel ρ_c = Σ w_i I_ic (l_i · n) / Σ w_i (l_i · n)² over the measurements of `use` with
// l_i · n > 0, weights w (nullptr: all 1), each value I read through `response` (so ρ is linear).
// Channels with no such measurement, or a sum that is not finite, get 0. Unclamped.
Vec3 FitAlbedo(const PixelTriple* samples, const LightSet& set, const Response& response,
               std::uint16_t use, const double* w, const Vec3& normal);

// The weights by which the three channels of a measurement combine into the one value that fixes
// the normal: proportional to the albedo ρ, three in sum (so the combination reads like a channel
// sum), or all 1 when ρ has no positive sum.
Vec3 ChannelWeights(const Vec3& rho);

// Σ_c weights_c · I_c, each value read through `response`.
inline double Combine(const PixelTriple& s, const Response& response, const Vec3& weights) {
    return weights[0] * response(s[0]) + weights[1] * response(s[1]) + weights[2] * response(s[2]);
}

// The albedo as the maps hold it: a positive value limited to [1, 255], 0 for zero, negative and
// not-a-number values.
double StoredAlbedo(double value);

}  // namespace tevra::robust
