// The status bar's lock indicators CAP, NUM and SCRL: each shows its text while its lock is on
// and stays blank while it is off.
#pragma once

#include <QObject>
#include <memory>

#include "ui/lock_keys.h"

class QLabel;
class QStatusBar;
class QWidget;

class LockPanes : public QObject {
  public:
    // Adds the three panes to the right end of the status bar, in the order CAP, NUM, SCRL.
    // They follow the window system's reports of the keyboard's state where it makes them, and
    // in any case every key event of the program and every activation of window, which catches
    // a change made while another program had the focus.
    LockPanes(QStatusBar& statusBar, QWidget& window);

    // Pane 0 is CAP, 1 NUM, 2 SCRL.
    QLabel* Pane(int index) const { return m_panes[index]; }
    // Reads the lock states and writes the panes.
    void Update();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& m_window;
    QLabel* m_panes[3] = {};
    std::unique_ptr<LockKeysWatch> m_watch;
    bool m_updatePending = false;
};
