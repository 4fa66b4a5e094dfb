#include "ui/lock_panes.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "ui/command_ids.h"
#include "ui/lock_keys.h"

using namespace tevra::ui;

namespace {

constexpr int kPaneIds[3] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

}  // namespace

LockPanes::LockPanes(QStatusBar& statusBar, QWidget& window)
    : QObject(&statusBar), m_window(window) {
    for (int i = 0; i < 3; ++i) {
        auto* pane = new QLabel(&statusBar);
        pane->setObjectName(QStringLiteral("lockPane%1").arg(i));
        // As wide as its text, so that the bar does not move when a lock goes on or off.
        const QString text = CommandString(kPaneIds[i]);
        const int margin = pane->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2;
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + margin);
        pane->setAlignment(Qt::AlignCenter);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar.addPermanentWidget(pane);
        m_panes[i] = pane;
    }
    // Key events reach whichever widget has the focus, menus and dialogs included.
    qApp->installEventFilter(this);
    // A key sends several reports; one read after them is enough.
    m_watch = std::make_unique<LockKeysWatch>([this] {
        if (m_updatePending) return;
        m_updatePending = true;
        QTimer::singleShot(0, this, [this] {
            m_updatePending = false;
            Update();
        });
    });
    Update();
}

void LockPanes::Update() {
    const LockKeys keys = ReadLockKeys();
    const bool on[3] = {keys.caps, keys.num, keys.scroll};
    for (int i = 0; i < 3; ++i) {
        const QString text = on[i] ? CommandString(kPaneIds[i]) : QString();
        if (m_panes[i]->text() != text) m_panes[i]->setText(text);
    }
}

bool LockPanes::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Each key event is seen once per widget it is offered to; the top-level window
            // gets it once.
            if (watched->isWindowType()) Update();
            break;
        case QEvent::WindowActivate:
            if (watched == &m_window) Update();
            break;
        default:
            break;
    }
    return false;
}
