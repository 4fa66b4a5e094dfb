// The weighted median estimator written out step by step, one pass per count with the sums
// beside the counts, as the yardstick that the optimised estimators must match bit for bit.
#pragma once

namespace tevra::reference {

// An estimate of the median of values[0 .. count − 1] (plausible values in [low, high]): a
// search from the last value, stepped toward the side that holds too many values by the
// distance-weighted mean, for at most ten steps; values within 0.005 × (high − low) of the
// estimate are ties. Reads nothing else and keeps no state.
double LiteralMedian(const double* values, int count, double low, double high);

}  // namespace tevra::reference
