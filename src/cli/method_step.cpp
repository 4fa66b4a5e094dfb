#include "cli/method_step.h"

#include "robust/robust_commands.h"

namespace tevra::batch {

void RunEstimateStep(CTevraView& view, Method method) {
    if (method == Method::Robust)
        robust::RobustEstimate(view, true);
    else
        view.OnCompute();
}

void RunRefinementStep(CTevraView& view, Method method, int robustSweeps, BatchWindow& window) {
    if (method == Method::Robust) {
        robust::RobustRefine(view, true, robustSweeps);
        return;
    }
    // Three measurements fix the estimate exactly; Iterate's medians then only spread the
    // neighbours' errors, so it is worth a word.
    if (view.m_pairCount == 3) window.PrintWarning(Tr(kThreePairWarning));
    view.OnComputeIterate();
}

}  // namespace tevra::batch
