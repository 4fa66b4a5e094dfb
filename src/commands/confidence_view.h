// The window's side of the confidence: a view of the expected error, and the light-set check
// after Open. Both go through the window layer only, so every front end and the tests share them.
#pragma once

#include <string>

#include "confidence/evidence.h"
#include "workspace/tevra_view.h"

namespace tevra {

// Scale of the view: the error pictures' default, red at 30° and more.
inline constexpr double kConfidenceViewScaleDegrees = 30.0;

// Shows the expected error of the chosen normals in the error pictures' colour scale: builds it
// into m_displayBits, asks for a repaint and puts the legend and the summary in the message
// pane (pane 0). The display mode, the radio mark and every result stay as they are, so the
// next show command, key or colour switch brings back the specified pictures. Ignored, like the
// show commands, when the normals are not ready.
void ShowConfidenceView(CTevraView& view, NormalSet which);

// The message-pane text of that view.
std::string ConfidenceViewLine(NormalSet which, double below2Share);

// After Open: when an input set is loaded, its light-set check in the message pane, without a
// box, so nothing waits for the user.
void ReportLightSetInWindow(CTevraView& view);

}  // namespace tevra
