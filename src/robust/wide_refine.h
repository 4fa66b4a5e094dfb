// The robust refinement on a wide set (wide_estimate.h): the data term of the estimate plus the
// four neighbours, as robust_refine.h states it for 8-bit sets, solved by red-black
// Gauss–Seidel sweeps:
//     E = Σ_p [ Σ_i w_pi (J_pi − l_i · b_p)² + μ_p Σ_q ω_pq |b_p − ρ̄_p n_q|² ],  b_p = ρ̄_p n_p,
// with w_pi the biweight of the measurement's colour residual at the pixel's current normal and
// albedo (taken again every `reweightEvery` sweeps, so that the neighbours can take a highlight's
// or a shadow's say away), μ_p = (σ / δ)² / ρ̄_p² (σ the noise of J, δ the angle by which
// neighbours may differ without evidence) and ω_pq the Cauchy weight 1 / (1 + (1 − n_p · n_q) /
// edgeDistance) of the angle between neighbours, which keeps creases. Each pixel minimises its
// part for b_p with the others held (one 3 × 3 solve), n_p = b_p / |b_p|; pixels of one colour
// read only the other colour, so a half sweep gives the same on any number of threads. The sweeps
// stop when no normal component moves by more than `tolerance`, or after `sweeps`. Finally each
// channel's albedo is fitted to the new normal under the last weights.
//
// The set keeps its estimate when the refined maps explain its own measurements worse: when the
// biweight loss summed over the object at the refined normals exceeds the loss at the estimate by
// more than `keepMargin` of it (neighbours' pulls that the measurements contradict).
#pragma once

#include <vector>

#include "robust/wide_estimate.h"

namespace tevra::robust {

struct WideRefineParameters {
    double noise = 3.0;        // σ: grey levels of a combined value
    double priorAngle = 0.03;  // δ: radians (about 2°)
    double edgeDistance = 0.06;
    int reweightEvery = 10;
    int sweeps = 60;
    double tolerance = 1e-4;
    double keepMargin = 0.02;
};

// Refines normal and albedo (y × width + x, from the estimate) in place over the object's pixels
// (object empty: every pixel with a non-zero albedo). Returns the sweeps done.
int RefineWide(const WideSamples& samples, const std::vector<std::uint8_t>& object,
               const WideParameters& model, const WideRefineParameters& parameters, int threads,
               std::vector<Vec3>& normal, std::vector<Vec3>& albedo);

}  // namespace tevra::robust
