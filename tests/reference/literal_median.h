// The weighted median estimator written out step by step, one pass per count with the sums
// beside the counts, as the yardstick that the optimised estimators must match bit for bit.
#pragma once

namespace tevra::reference {

// The work a median's rules require: a count pass over the values for every balance test, and
// the weighted sums of the values (a division each) only for a step, which ends in one more
// division. The literal estimator forms the sums beside every count; these are what it needed.
struct MedianWork {
    double medians = 0;
    double passes = 0;          // count passes
    double countedValues = 0;   // values counted, over all passes
    double steps = 0;           // steps taken (each one division, for the weighted mean)
    double weightedValues = 0;  // values weighted, over all steps
};

// An estimate of the median of values[0 .. count − 1] (plausible values in [low, high]): a
// search from the last value, stepped toward the side that holds too many values by the
// distance-weighted mean, for at most ten steps; values within 0.005 × (high − low) of the
// estimate are ties. Reads nothing else and keeps no state; adds its work to `work` if given.
double LiteralMedian(const double* values, int count, double low, double high,
                     MedianWork* work = nullptr);

}  // namespace tevra::reference
