// Placeholders until the writers land.
#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::WriteDisplayBmp(const std::string&) {}
void CTevraView::WriteNormalFile(const std::string&, int) {}

}  // namespace tevra
