// The Save command.
#include "commands/save_command.h"
#include "commands/save_series.h"
#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::OnSaveResults() {
    if (!m_usable) return;
    // Every dialog is shown, whether or not its result exists; a result that does not exist is
    // written as a black picture.
    RunSaveSeries(*this,
                  [this](const SaveStep& step) { return m_window.RunSaveDialog(step.request); });
}

}  // namespace tevra
