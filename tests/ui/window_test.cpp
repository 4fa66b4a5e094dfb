// The window on the offscreen platform: the five panes of the status bar, and the whole picture
// in view at the window's first size.
#include <QLabel>
#include <QStatusBar>
#include <QtTest>
#include <algorithm>

#include "ui/command_ids.h"
#include "ui/lock_panes.h"
#include "ui/main_frame.h"
#include "ui/tevra_app.h"
#include "ui/tevra_view_widget.h"
#include "window_checks.h"

using namespace tevra::ui;

class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void statusBarHasFivePanesInOrder() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QList<QLabel*> panes = {frame.MessagePane(), frame.ImagePane(), frame.Locks()->Pane(0),
                                frame.Locks()->Pane(1), frame.Locks()->Pane(2)};
        for (int i = 1; i < panes.size(); ++i) {
            QVERIFY(panes[i]->isVisible());
            QVERIFY2(
                panes[i - 1]->geometry().right() < panes[i]->geometry().left(),
                qPrintable(QStringLiteral("pane %1 is not left of pane %2").arg(i - 1).arg(i)));
        }
        // Each lock pane holds its text; this platform does not tell the locks, so all blank.
        const char* texts[3] = {"CAP", "NUM", "SCRL"};
        for (int i = 0; i < 3; ++i) {
            QLabel* pane = frame.Locks()->Pane(i);
            QVERIFY(pane->contentsRect().width() >=
                    pane->fontMetrics().horizontalAdvance(QString::fromLatin1(texts[i])));
            QCOMPARE(pane->text(), QString());
        }
        // A key and an activation read the locks again without error.
        QTest::keyClick(frame.View(), Qt::Key_CapsLock);
        frame.activateWindow();
        frame.Locks()->Update();
        for (int i = 0; i < 3; ++i) QCOMPARE(frame.Locks()->Pane(i)->text(), QString());
    }

    void wholePictureShowsAtTheFirstSize() {
        // With the program's fonts: Japanese text is taller than Latin text.
        UseJapaneseFonts();
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        CheckWholePictureInView(frame);
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
