// Compute's rules written out the plain way, one pixel after another on one thread: the
// brightness order by a literal insertion sort, the median triple, its light inverse, the
// channel vote and the per-channel albedo. The yardstick that Compute must match bit for bit.
#pragma once

#include "basics/pixel_map.h"
#include "workspace/tevra_view.h"

namespace tevra::reference {

// How the literal solve of one pixel ended; anything but Done ends the command at that pixel.
enum class LiteralOutcome { Done, SortFault, DegenerateLights };

// Which reading of "w · s / |s|" the vote takes: as written, (w · s) / |s|, or the other one,
// w · (s / |s|), which tests use to show that a case tells the two apart.
enum class VoteReading { AsWritten, DivideFirst };

// The inverse of the light matrix with rows a, b, c: det = a · (b × c) expanded term by term,
// the columns b × c, c × a and a × b each divided by det. False (inverse untouched) when
// |det| < epsilon or det is not finite.
bool LiteralInverse(const Vec3& a, const Vec3& b, const Vec3& c, double epsilon,
                    double inverse[3][3]);

// The channel vote: each channel k with scaled normal s = inverse · intensity[k] and
// |s| > epsilon adds w · s / |s|, w = ((I0 + I1 + I2) / 3)²; normal becomes the sum's unit
// vector, or is left as it is when the sum's length is not above epsilon.
void LiteralVote(const double inverse[3][3], const double intensity[3][3], double epsilon,
                 Vec3& normal, VoteReading reading = VoteReading::AsWritten);

// One pixel from its n measurements samples[0 .. n − 1] under lights[0 .. n − 1]: the normal
// ((0, 0, 1) when the vote forms none) and per channel the albedo in [1, 255], or 0 when that
// channel is not estimated. On failure normal and albedo are not written.
LiteralOutcome LiteralPixel(const Vec3* lights, const PixelTriple* samples, int n, double epsilon,
                            Vec3& normal, Vec3& albedo);

// Compute over the loaded set of view, visiting the pixels row by row: fills normal and albedo
// (allocated here) as the command leaves m_normal and m_albedo, that is up to the first
// failing pixel, and (0, 0, 1) and 0 from there on. Returns how the run ended.
LiteralOutcome LiteralCompute(const CTevraView& view, Vec3Map& normal, Vec3Map& albedo);

}  // namespace tevra::reference
