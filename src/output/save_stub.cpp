// Placeholder until Save lands.
#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::OnSaveResults() {}

}  // namespace tevra
