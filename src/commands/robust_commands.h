// The robust method as commands on the workspace, beside Compute and Iterate: the estimate fills
// the estimated maps (m_normal, m_albedo) and the refinement the updated ones (m_normalNew,
// m_albedoNew), with the same ranges and ready flags as Compute and Iterate, so every picture,
// Save, export and surface works on them unchanged.
#pragma once

#include <string>

#include "basics/translation.h"
#include "robust/robust_refine.h"
#include "workspace/tevra_view.h"

namespace tevra::robust {

// The line of the completion report that names the method of the estimate (for a set with
// outliers, and for one without, which is solved by plain least squares) and of the refinement.
inline constexpr Message kEstimateMethodLine =
    TEVRA_TEXT("方法: ロバスト推定（影と飽和の除外、Tukey の重みによる再重み付け最小二乗）\n");
inline constexpr Message kPlainEstimateMethodLine = TEVRA_TEXT(
    "方法: ロバスト推定（影と飽和の除外、外れ値の見えない組なので重みの無い最小二乗）\n");
inline constexpr Message kRefineMethodLine =
    TEVRA_TEXT("仕上げ: ロバスト推定の近傍による仕上げ（輪郭を保つ平滑化）\n");

// The estimate after Open. Same preconditions, failures and end as Compute (fewer than three
// pairs: "プログラムにバグがあります"; no triple of finite lights with |det| ≥ m_epsilon:
// "光源方向がおかしなことになっています"; after a failure nothing changes). With report set,
// shows Compute's report with the method line. Returns true when the maps were made.
bool RobustEstimate(CTevraView& view, bool report);

// The refinement of whatever estimate the maps hold, after Open and an estimate, in at most
// sweepLimit sweeps; sets the ready flags of Iterate and shows the updated albedo. With report
// set, shows the report with the method line and the sweep count ("反復回数: N \n", as Iterate).
// Returns true when done.
bool RobustRefine(CTevraView& view, bool report, int sweepLimit = kRefineSweeps);

// The window's command: the estimate, then its refinement, and one report naming both.
void ComputeRobust(CTevraView& view);

}  // namespace tevra::robust
