// The robust method (robust/) as a method of the workspace, beside the median triple: the estimate
// fills the estimated maps (m_normal, m_albedo) and the refinement the updated ones (m_normalNew,
// m_albedoNew), with the same ranges and ready flags as Compute and Iterate, so every picture,
// Save, export and surface works on them unchanged.
#pragma once

#include "basics/translation.h"
#include "commands/method.h"
#include "robust/robust_refine.h"

namespace tevra::robust {

// The line of the completion report that names the method of the estimate (for a set with
// outliers, and for one without, which is solved by plain least squares) and of the refinement.
inline constexpr Message kEstimateMethodLine =
    TEVRA_TEXT("方法: ロバスト推定（影と飽和の除外、Tukey の重みによる再重み付け最小二乗）\n");
inline constexpr Message kPlainEstimateMethodLine = TEVRA_TEXT(
    "方法: ロバスト推定（影と飽和の除外、外れ値の見えない組なので重みの無い最小二乗）\n");
inline constexpr Message kRefineMethodLine =
    TEVRA_TEXT("仕上げ: ロバスト推定の近傍による仕上げ（輪郭を保つ平滑化）\n");

// The robust method's own setting: the most sweeps of its refinement.
struct RobustSettings {
    int sweeps = kRefineSweeps;
};

// Both stages refuse fewer than three pairs (or more than the method takes) with
// "プログラムにバグがあります", and a set without a triple of finite lights with |det| ≥ m_epsilon
// with "光源方向がおかしなことになっています". The refinement reports each sweep through the
// window, which may end it (the result of the sweeps done stays).
class RobustMethod : public Method {
  public:
    explicit RobustMethod(RobustSettings settings = {}) : m_settings(settings) {}
    StageResult Estimate(CTevraView& view) override;
    StageResult Refine(CTevraView& view) override;

  private:
    RobustSettings m_settings;
};

// The commands: the estimate after Open, the refinement of whatever estimate the maps hold, and
// the window's command that runs both with one report (command_runner.h). With report set, the
// completion report names the method and, after the refinement, the sweeps. The first two
// return whether the maps were made.
bool RobustEstimate(CTevraView& view, bool report);
bool RobustRefine(CTevraView& view, bool report, int sweepLimit = kRefineSweeps);
void ComputeRobust(CTevraView& view);

}  // namespace tevra::robust
