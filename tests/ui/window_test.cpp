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
#include "ui/view_scroller.h"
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

    void fittedWindowSize_data() {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("expected");
        // The window of 700 × 600 whose view area is 1 row short of a 640 × 480 picture.
        QTest::newRow("fits: grows by what the view lacks") << QSize(2000, 2000) << QSize(700, 601);
        QTest::newRow("too tall: scrolls up and down, wider by the bar")
            << QSize(2000, 500) << QSize(714, 500);
        QTest::newRow("too wide: scrolls across, taller by the bar")
            << QSize(650, 2000) << QSize(650, 615);
        QTest::newRow("both: limited to the room") << QSize(600, 400) << QSize(600, 400);
        QTest::newRow("tall with no room for the bar") << QSize(705, 500) << QSize(705, 500);
    }

    void fittedWindowSize() {
        QFETCH(QSize, room);
        QFETCH(QSize, expected);
        QCOMPARE(FittedWindowSize(QSize(700, 600), QSize(640, 479), QSize(640, 480), room, 14),
                 expected);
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
