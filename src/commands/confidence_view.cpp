/*
 * Paints the expected angular error of one set of normals as colours and reports one-line
 * summaries in status pane 0. ShowConfidenceView computes the error maps, writes the picture
 * straight into m_displayBits and takes its text from ConfidenceViewLine. ReportLightSetInWindow
 * needs only the loaded lights. Both return silently when the data they read is not ready.
 */
#include "commands/confidence_view.h"

#include <cstdio>

#include "basics/translation.h"
#include "commands/workspace_evidence.h"
#include "confidence/confidence_model.h"
#include "confidence/light_check.h"
#include "evaluation/error_picture.h"

namespace tevra {

std::string ConfidenceViewLine(NormalSet which, double below2Share) {
    // The share is a fraction shown as a whole percentage: 0.873 becomes "87".
    char share[32];
    std::snprintf(share, sizeof share, "%.0f", below2Share * 100.0);
    return std::string(which == NormalSet::Estimated ? Tr("推定された") : Tr("更新された")) +
           Tr("法線の信頼度（予想される角度誤差）: 0° 黒、青、水色、緑、黄、30° 以上 赤 — 2° "
              "未満 ") +
           share + " %";
}

void ShowConfidenceView(CTevraView& view, NormalSet which) {
    if (!view.IsUsable()) return;
    const int ready = which == NormalSet::Estimated ? view.MODE_NORMAL : view.MODE_NORMAL_NEW;
    if (!view.m_modeReady[static_cast<std::size_t>(ready)]) return;
    WaitCursor wait(view.Window());
    const bool estimated = which == NormalSet::Estimated;
    // Exactly one of the two flags is true, matching the member of maps and the summary read
    // below.
    const ExpectedErrorMaps maps =
        ComputeExpectedErrorMaps(view, estimated, !estimated, {}, view.m_threadCount);
    view.m_displayBits = ErrorPictureBits(estimated ? maps.estimated : maps.updated, view.m_width,
                                          view.m_height, kConfidenceViewScaleDegrees);
    view.Window().InvalidateView(false);
    const ConfidenceSummary summary = estimated ? maps.estimatedSummary : maps.updatedSummary;
    view.Window().SetStatusPaneText(0, ConfidenceViewLine(which, summary.below2));
}

void ReportLightSetInWindow(CTevraView& view) {
    if (!view.IsUsable() || !view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)]) return;
    const LightSetCheck check =
        CheckLightSet(view.m_lights.data(), view.m_pairCount, view.m_epsilon);
    view.Window().SetStatusPaneText(0, LightSetSummaryLine(check));
}

}  // namespace tevra
