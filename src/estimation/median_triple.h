// The per-pixel step of Compute: order a pixel's measurements by brightness, take the median
// triple, solve it per colour channel, merge the channel normals and derive the albedo.
#pragma once

#include <cstdint>
#include <vector>

#include "basics/pixel_map.h"
#include "basics/simd_level.h"
#include "estimation/triple_solve.h"

namespace tevra {

// Most measurements one pixel can have (the sort packs an image number into four bits).
inline constexpr int kMaxMeasurements = 16;
// Pixels solved together by EstimateMedianTriples, so that their arithmetic overlaps.
inline constexpr int kMedianTripleBatch = 8;

// How the estimation of one pixel ended. Any value but Done ends the whole command there.
enum class PixelOutcome : std::uint8_t {
    Done,
    SortFault,        // the chosen triple is not three different images in brightness order
    DegenerateLights  // |det| of the chosen lights is below the tolerance
};

// The first sorted position of the median triple for n measurements: (n − 5) / 2, truncated
// toward zero, and never below 0.
int MedianTripleFirst(int n);

// The inverse light matrix of every ordered triple of distinct images of one input set, solved
// once per run instead of once per pixel (a pixel's result only depends on which triple it
// picks, so this changes no bit). Degenerate triples are marked as such.
class TripleInverseTable {
  public:
    // Solves every ordered triple of lights[0..n−1] with InvertLightTriple. Throws
    // std::bad_alloc when the table cannot be held.
    void Build(const Vec3* lights, int n, double epsilon);
    // The inverse for rows lights[j0], lights[j1], lights[j2], or nullptr when degenerate.
    // Needs three different images in 0..n−1.
    const LightInverse* Find(int j0, int j1, int j2) const {
        const auto at = static_cast<std::size_t>((j0 * m_count + j1) * m_count + j2);
        return m_valid[at] ? &m_inverses[at] : nullptr;
    }

  private:
    int m_count = 0;
    std::vector<LightInverse> m_inverses;
    std::vector<std::uint8_t> m_valid;
};

// What one run shares between all pixels.
struct MedianTripleSetup {
    int n = 0;                                     // measurements per pixel, 0..kMaxMeasurements
    int first = 0;                                 // MedianTripleFirst(n)
    double epsilon = 0.0;                          // tolerance of lengths and sums
    const Vec3* lights = nullptr;                  // lights[0..n−1], as read
    const TripleInverseTable* inverses = nullptr;  // built from the same lights
    // The widest instructions the sort and the solve may use (ActiveSimdLevel() where the
    // processor has them): two, four or eight lanes each; every level gives the same bits.
    SimdLevel level = SimdLevel::Sse2;
};

// Orders a pixel's n measurements samples[0..n−1] (image i's red, green, blue) by the key
// red² + green² + blue², ascending and stable (equal keys keep the lower image first), and
// puts the images at sorted positions first, first + 1, first + 2 into chosen. Returns
// SortFault when these are not three different images in 0..n−1 in key order, which is the
// case for every pixel when n < 3; otherwise Done.
PixelOutcome SelectMedianTriple(const PixelTriple* samples, const MedianTripleSetup& setup,
                                int chosen[3]);

// Estimates count consecutive pixels (1..kMedianTripleBatch); images[i][p] is pixel p's
// measurement in image i (i in 0..n − 1). For each it writes the unit normal, or (0, 0, 1) when
// none is formed, and per channel the albedo in [1, 255], or 0 when the channel is not estimated.
// Returns count, or the position of the first pixel that fails (its outcome in failure);
// pixels from that one on are not written.
int EstimateMedianTriples(const PixelTriple* const* images, int count,
                          const MedianTripleSetup& setup, Vec3* normals, Vec3* albedos,
                          PixelOutcome& failure);

// EstimateMedianTriples for one pixel with measurements samples[0..n − 1]; on failure normal
// and albedo are not written.
PixelOutcome EstimateMedianTriple(const PixelTriple* samples, const MedianTripleSetup& setup,
                                  Vec3& normal, Vec3& albedo);

}  // namespace tevra
