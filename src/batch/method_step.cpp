#include "batch/method_step.h"

#include "commands/robust_commands.h"

namespace tevra::batch {

std::string RefinementProblem(Method method, bool iterate, int width, int height) {
    if (!iterate || method != Method::MedianTriple || width > 1 || height > 1) return {};
    return Tr(
        "1 × 1 の画像には近傍の画素が無いので、反復計算はできません。--no-iterate で推定"
        "だけを書き出すか、--method robust を使ってください");
}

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
