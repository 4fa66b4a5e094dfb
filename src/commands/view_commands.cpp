// The show commands, the colour switch and the keys of the view.
#include "commands/view_commands.h"

namespace tevra {

// The mode is stored before UpdateDisplayBits, which builds the picture from the workspace's
// state, and the repaint is requested last.
void CTevraView::ShowMode(int mode) {
    if (!m_usable) return;
    m_displayMode = mode;
    CheckModeRadio(mode);
    UpdateDisplayBits();
    m_window.InvalidateView(true);
}

void CTevraView::OnViewColor() {
    if (!m_usable) return;
    m_colorDisplay = !m_colorDisplay;
    UpdateDisplayBits();
    m_window.InvalidateView(true);
}

// The index wraps at both ends: with four pairs, Up from 0 gives 3 and Down from 3 gives 0.
// Without pairs it stays 0.
void CTevraView::OnKeyDown(ViewKey key) {
    if (!m_usable) return;
    if (key == ViewKey::Up) {
        if (m_imageIndex == 0)
            m_imageIndex = m_pairCount > 0 ? m_pairCount - 1 : 0;
        else
            --m_imageIndex;
    } else if (key == ViewKey::Down) {
        ++m_imageIndex;
        if (m_imageIndex > m_pairCount - 1) m_imageIndex = 0;
    }
    UpdateDisplayBits();
    m_window.InvalidateView(false);
    UpdateStatusPane();
}

}  // namespace tevra
