// Solving one light triple: the shared kernel of Compute (the median triple of a pixel) and of
// Iterate (the candidate normal of every triple).
#pragma once

#include "basics/pixel_map.h"

namespace tevra {

// Rows of the inverse of the light matrix whose rows are the lights a, b, c.
struct LightInverse {
    double row[3][3];
};

// Forms det = a · (b × c), expanded term by term; returns false when |det| < epsilon or det is
// not finite (the triple is degenerate). Otherwise the inverse's columns are b × c, c × a and a ×
// b, each divided by det.
bool InvertLightTriple(const Vec3& a, const Vec3& b, const Vec3& c, double epsilon,
                       LightInverse& inverse);

// The weighted normal vote of the three colour channels. intensity[k][j] is channel k of the
// triple's image j. Each channel's scaled normal s = M⁻¹ · I adds (w · s) / |s| with
// w = ((I0 + I1 + I2) / 3)² when |s| > epsilon. Returns false, leaving normal untouched, when
// the accumulated vector has length ≤ epsilon; otherwise normal is its unit vector.
bool VoteNormal(const LightInverse& inverse, const double intensity[3][3], double epsilon,
                Vec3& normal);

}  // namespace tevra
