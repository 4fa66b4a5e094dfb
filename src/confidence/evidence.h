// The evidence that each pixel holds about how far its normal can be trusted, gathered from its
// own measurements, the lights and the normal maps the pipeline made. Nothing here knows which
// method made the normals: every map is judged against the same measurements.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra {

// Which of the two normal maps is judged.
enum class NormalSet { Estimated, Updated };

// A measurement is lit when its brightest channel reaches this level, and saturated when a
// channel is at 255. Darker ones are shadow or background, whose values say little about the
// normal.
inline constexpr int kLitLevel = 12;

// How one measurement can be used.
enum class Reading : std::uint8_t { Lit, Dark, Saturated };

// A lit measurement further above the least-squares fit than this many times the set's noise
// (and kHighlightShare of its own shading more) is a highlight and left out of the fit; a dark
// one the fit expects this far above the lit level is a cast shadow.
inline constexpr double kOutlierNoises = 4.0;
inline constexpr double kHighlightShare = 0.1;

// What one pixel's measurements alone say (the same for every normal map):
//   measurements  the pixel's measurements
//   lit           those that are lit and unsaturated
//   saturated     those with a channel at 255 (rejected as highlights)
//   highlights    lit ones the fit leaves out as highlights
//   shadows       dark ones the fit expects lit (rejected as cast shadows)
//   used          the lit ones the fit rests on (lit − highlights)
//   fitted        the least-squares scaled normal b of the used measurements' grey levels
//                 (red + green + blue), min Σ (l_i · b − g_i)²; zero when they do not fix one
//   residualSquares  Σ (g_i − l_i · b)² over them
//   conditioning  the trace of (LᵀL)⁻¹ across b, over |b|²: the variance of the normal's angle
//                 (radians²) that noise of one grey level in every used measurement gives;
//                 +inf without a fit
//   scaledConditioning  the same for errors in proportion to each used measurement's shading
//                 (a relative error of 1 in each): a lamp's brightness or a surface that departs
//                 from the model, which the fit absorbs in part, so the residual shows it only
//                 in part
//   turnedConditioning  the same for each used light turned by independent errors of one
//                 radian about both axes across it (lights placed wrong)
// And for the map being judged, with normal n:
//   fitAngle      the angle between n and b (radians; π/2 without a fit)
//   neighbour     the root mean square angle between n and its four neighbours that have a
//                 fit (radians), over `neighbours` of them
//   neighbourMean the angle between n and the mean of those neighbours' normals: on a smooth
//                 surface about the pixel's own error, where the neighbours' errors are
//                 independent of it (an estimate; a refinement makes neighbours agree)
//   estimateTurn  how far the estimate at this pixel turns from its neighbours, with the
//                 surface's curvature taken out (evidence.cpp, EstimateTurn): about its own error
//                 where the neighbours' errors are independent of it
//   neighbourMost the largest angle between n and one of its eight neighbours with a lit
//                 measurement
//   unfitted      the share of the pixels around (5 × 5) whose measurements fix no normal: how
//                 deep in a shadow the pixel lies
//   shadowAngle   with exactly two lit measurements, the angle between n and the normal that
//                 explains them with the set's median albedo and lies on the dark side of the
//                 other lights: how far into a shadow the surface turns (0 otherwise)
//   move          for the updated map, the angle it turned the estimate; −1 for the estimate
//   setNoise      the noise of one grey measurement over the set, from how the residuals differ
//                 between pixels side by side (0 when no pixels with four lit measurements lie
//                 side by side)
//   setResidual   the residual of one grey measurement over the set, from the residuals of the
//                 pixels with more than three used measurements (0 when none has): the noise and
//                 what the set departs from the model alike
//   setAlbedo     the median |b| of the pixels whose measurements are all lit and used (of all
//                 with a fit when none is; 0 when none has one)
struct PixelEvidence {
    int measurements = 0;
    int lit = 0;
    int saturated = 0;
    int highlights = 0;
    int shadows = 0;
    int used = 0;
    int neighbours = 0;
    Vec3 fitted;
    double residualSquares = 0.0;
    double conditioning = 0.0;
    double scaledConditioning = 0.0;
    double turnedConditioning = 0.0;
    double fitAngle = 0.0;
    double neighbour = 0.0;
    double neighbourMean = 0.0;
    double estimateTurn = 0.0;
    double neighbourMost = 0.0;
    double shadowAngle = 0.0;
    double unfitted = 0.0;
    double move = -1.0;
    double setNoise = 0.0;
    double setResidual = 0.0;
    double setAlbedo = 0.0;
};

// The measurement part of PixelEvidence for one pixel: grey[i] is measured under lights[i] and
// read as readings[i]; a noise above 0 lets the fit leave highlights out (kOutlierNoises), 0
// keeps every lit measurement. `use` is scratch of the lights' size.
void FitMeasurements(std::span<const Vec3> lights, std::span<const double> grey,
                     std::span<const Reading> readings, double noise, std::span<std::uint8_t> use,
                     PixelEvidence& evidence);

// The records of one map in one block of fresh zeroed pages (mmap), first touched by the threads
// that gather them: pages of records left untouched cost nothing.
class EvidenceBlock {
  public:
    EvidenceBlock() = default;
    // count records, all bits zero; throws std::bad_alloc when memory runs out.
    explicit EvidenceBlock(std::size_t count);
    ~EvidenceBlock();
    EvidenceBlock(EvidenceBlock&& other) noexcept;
    EvidenceBlock& operator=(EvidenceBlock&& other) noexcept;
    EvidenceBlock(const EvidenceBlock&) = delete;
    EvidenceBlock& operator=(const EvidenceBlock&) = delete;

    PixelEvidence* data() { return m_data; }
    const PixelEvidence* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::span<const PixelEvidence> Records() const { return {m_data, m_size}; }

  private:
    PixelEvidence* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_bytes = 0;
};

struct EvidenceMaps {
    EvidenceBlock estimated;  // empty when not asked for
    EvidenceBlock updated;
};

// The measurements of a set however it holds them: the lights, and for pixel (x, y) each
// light's grey level (red + green + blue, in 8-bit levels) and reading, written into grey and
// readings (the lights' size each). Called from several threads at once.
struct Measurements {
    int width = 0;
    int height = 0;
    std::span<const Vec3> lights;
    std::function<void(int x, int y, std::span<double> grey, std::span<Reading> readings)> read;
};

// Measurements held as floats in grey levels per channel, pixel after pixel (y · width + x) and
// within a pixel light after light (red, green, blue): a wide set's. Nothing saturates; pixels
// where inside is zero read dark under every light (inside empty: every pixel is inside). The
// values, lights and inside must outlive the measurements.
Measurements FloatMeasurements(int width, int height, std::span<const Vec3> lights,
                               const float* values, const std::vector<std::uint8_t>& inside);

// The same for any measurements: estimate is the estimated normal map (read for its turn from
// the neighbours even when only the refined one is judged), refined the updated one.
EvidenceMaps GatherEvidenceMaps(const Measurements& measurements, const Vec3Map& estimate,
                                const Vec3Map& refined, bool estimated, bool updated, int threads);

}  // namespace tevra
