// The robust method and least squares on a wide set (wide_input.h), into the workspace's maps:
// the estimate into the estimated maps, the robust refinement into the updated ones, with the
// ranges of Compute and Iterate, so that the Save series, the export, the surface and the
// accuracy report work on them unchanged.
#pragma once

#include "batch/batch_window.h"
#include "batch/method_step.h"
#include "batch/wide_input.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

// Runs the method (Robust or LeastSquares) on set (whose values the robust method reads through
// its shading exponent from then on) and shows the completion report naming the method, the
// number of lights and, for the robust method, γ. Pixels outside the mask keep albedo 0.
void RunWideMethod(CTevraView& view, WideSet& set, Method method, bool refine, int threads,
                   WindowLayer& window);

}  // namespace tevra::batch
