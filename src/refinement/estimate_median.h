// The robust middle value of a small sample, found without sorting.
#pragma once

namespace tevra {

// Estimates the median of values[0..count-1] (count >= 0; read only) for values expected in
// [low, high] (low < high). The search starts at the last value and moves by a distance-weighted
// mean; values within 0.005 × (high − low) of the estimate count as ties. It stops when neither
// side holds more than (count + 1) / 2 values, or after ten steps.
//
// Rules that keep it exact and cheap, since Iterate calls it six times per pixel and iteration:
// no allocation, no sorting and no copy of the sample; each count is one linear pass over the
// array; at most ten steps; the weighted sums are formed in array order, so the same sample in
// another order may give another result. An empty sample gives 0, one value that value, two
// values their mean, three values always the third.
double EstimateMedian(const double* values, int count, double low, double high);

}  // namespace tevra
