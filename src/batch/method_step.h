// The estimation method of the batch tool: the median triple with Iterate (the default), or the
// robust estimate with its own refinement.
#pragma once

#include <string>

#include "basics/translation.h"
#include "batch/batch_window.h"
#include "robust/robust_refine.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

enum class Method { MedianTriple, Robust, LeastSquares };

// The names of --method, in the order of the enum. Least squares runs on wide sets only
// (wide_input.h).
inline constexpr const char* kMethodNames[] = {"median-triple", "robust", "least-squares"};

// The warning of a median-triple run that is about to refine three pairs.
inline constexpr Message kThreePairWarning = TEVRA_TEXT(
    "3 組では反復計算は新しい根拠を加えず、法線を悪くすることがあります。"
    "--method robust をお勧めします");

// The refusal of a run whose refinement cannot work at the picture size, or empty: Iterate
// blends every pixel with its neighbours, and a 1 × 1 picture has none.
std::string RefinementProblem(Method method, bool iterate, int width, int height);

// Runs the estimate of the method on the loaded set.
void RunEstimateStep(CTevraView& view, Method method);

// Runs the refinement of the method; a median-triple run of three pairs warns first. Iterate
// takes its settings from the workspace, the robust refinement at most robustSweeps sweeps.
void RunRefinementStep(CTevraView& view, Method method, int robustSweeps, BatchWindow& window);

}  // namespace tevra::batch
