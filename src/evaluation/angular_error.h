// Angular error of estimated normals against true normals, for comparing methods.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "basics/pixel_map.h"

namespace tevra {

struct AngularErrorStats {
    std::size_t count = 0;  // pixels evaluated
    double mean = 0.0;      // degrees
    double median = 0.0;    // degrees; the mean of the two middle values for an even count
    double p90 = 0.0;       // degrees; linear interpolation between order statistics
};

// Per-pixel angle in degrees between estimate[x][y] and truth[x][y], row-major (y × width + x).
// Evaluated where mask is non-zero, or, with an empty mask, where the true normal is not
// (0, 0, 0); elsewhere the entry is NaN. An estimate that is zero or not finite counts 180°.
std::vector<double> AngularErrors(const Vec3Map& estimate, const Vec3Map& truth,
                                  const std::vector<std::uint8_t>& mask);

// What a set of true normals holds where it is evaluated (the pixels AngularErrors measures):
// how many pixels can be measured at all (a finite true normal of positive length), and how
// many true normals there are not of unit length (off by more than 1e-6, or not finite).
struct ReferenceCounts {
    std::size_t measurable = 0;
    std::size_t notUnit = 0;
};
ReferenceCounts CountReference(const Vec3Map& truth, const std::vector<std::uint8_t>& mask);

// Mean, median and 90th percentile over the entries that are not NaN.
AngularErrorStats SummariseErrors(const std::vector<double>& errors);

}  // namespace tevra
