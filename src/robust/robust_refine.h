// The refinement of the robust estimate: the same data term, now with the neighbours as evidence.
//
// Energy, over the object's pixels p (those whose estimate has some non-zero albedo and whose
// brightest lit measurement has a channel sum of at least minBrightness):
//     E = Σ_p [ Σ_i w_pi (J_pi − l_i · b_p)² + s_p (shadow terms)
//               + min((σ / δ)², maxPull L² ρ̄_p²) Σ_q ω_pq |n_p − n_q|² ],   b_p = ρ̄_p n_p,
// with J a measurement's channels combined by the pixel's albedo as in the estimate (its values
// read through the set's response, so that ρ̄ and b are linear: robust_model.h), ρ̄ the albedo so
// combined (for a grey surface the sum of its three albedos), q the four
// neighbours inside the object, σ the noise of J in grey levels and δ the angle (radians) by which
// neighbours may differ without evidence (so the neighbours weigh most where the pixel is dark
// and its measurements say least, but never more than maxPull unit lights of mean length L), and
//  - w_pi Tukey's biweight of the lit measurement's colour residual at the current n_p, ρ_p
//    (robust_model.h): a highlight that the neighbours contradict loses its say (1 where the
//    set has no outliers and leastSquares is set);
//  - where fewer than three lit measurements keep a weight, the shadow terms
//    max(0, l_i · b_p − J_pi)² of the shadowed measurements: a dark measurement does not tell
//    l_i · n, only that it is small;
//  - ω_pq = 1 / (1 + (1 − n_p · n_q) / edgeDistance), a Cauchy weight of the angle between
//    neighbours, so that creases and object edges are not smoothed away.
// Pixels with fewer than three lit measurements are solved differently: their data fix b only on
// a line (two lit) or a plane (one lit), and the albedo and the normal cannot be told apart. Such
// a pixel takes, per channel, the median albedo of its neighbours that know theirs (from three
// or more lit measurements, or taken so before), and then the normal its lit measurements give
// under that albedo, |b| = ρ̄ (here J the channel sum, ρ̄ the albedo sum): with two lit, of the two
// points of the line on that sphere the one the shadowed measurements contradict less (within the
// noise floor shadowAbsolute², the nearer to the neighbours' mean); with one lit, the point of the
// cone l · n = J / (ρ̄ |l|) nearest the neighbours' mean (the two-light solutions constrained by the
// neighbours). The albedo so spreads from the lit part of a surface across its shadowed rim, one
// pixel per half sweep. A pixel with no such neighbour yet takes the usual update.
//
// Solution: red-black Gauss–Seidel sweeps. Each pixel in turn minimises its part of E for b_p
// with the others held (one symmetric 3 × 3 solve), n_p = b_p / |b_p|, then its albedo is
// fitted to the new normal (robust_model.h). Pixels of one colour read only the other colour,
// so each half sweep runs on any number of threads with the same result. A pixel is solved again
// only while it or a neighbour moved by more than `tolerance` (largest normal component change)
// in its last solve (times (100 / ρ̄)² where the albedo sum ρ̄ is below 100: a dark surface's
// normal is uncertain to match); after 20 solves a pixel's jumps (of about 30° or more) go half
// way, so that biweights that alternate between two answers settle. The sweeps stop when nothing
// moves, or after `sweeps`.
#pragma once

#include <functional>

#include "robust/robust_model.h"

namespace tevra::robust {

// The sweep limit of the refinement when the user sets none.
inline constexpr int kRefineSweeps = 150;

struct RefineParameters {
    double noise = 3.0;       // σ: grey levels of a channel sum (quantisation, sensor noise)
    double priorAngle = 0.1;  // δ: radians (about 6°) between neighbours on a smooth surface
    double maxPull = 0.5;     // most weight of one neighbour, in squared mean light lengths
    // 1 − cos of the angle (about 20°) at which a neighbour counts half.
    double edgeDistance = 0.06;
    double minBrightness = 7.0;  // ten times the noise floor of the shadow threshold
    int sweeps = kRefineSweeps;
    double tolerance = 1e-4;
    // Told the sweeps done after each one; true ends the refinement there, the maps holding
    // that sweep's result. None: every sweep runs.
    std::function<bool(int)> afterSweep;
};

// The picture the refinement works on; every map is width × height, column by column
// (element x · height + y), like the workspace's maps.
struct RefineInput {
    int width = 0;
    int height = 0;
    const PixelTriple* images[kMaxLights] = {};  // images[i]: measurement i of every pixel
    LightSet lights;
};

// Refines normal and albedo in place, from the estimate they hold, on `threads` threads.
// Returns the sweeps done. Pixels outside the object keep their values.
int RefineRobust(const RefineInput& input, const ModelParameters& model,
                 const RefineParameters& parameters, int threads, Vec3* normal, Vec3* albedo);

}  // namespace tevra::robust
