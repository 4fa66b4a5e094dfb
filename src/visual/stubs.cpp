// Placeholders until the display composition lands.
#include <algorithm>

#include "workspace/tevra_view.h"

namespace tevra {

void CTevraView::UpdateDisplayBits() {
    std::fill(m_displayBits.begin(), m_displayBits.end(), 0);
}
void CTevraView::UpdateNeedleImage(int) {}
void CTevraView::UpdateRenderImage() {}

}  // namespace tevra
