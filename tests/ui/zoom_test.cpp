// The zoomed view: the scale series, the fitted scale, the pixel under a point, scrolling that
// keeps the point under the pointer in place, the zoom keys and the pixel pane.
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

#include "commands/workspace_evidence.h"
#include "confidence/confidence_model.h"
#include "modal_answers.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/side_panel.h"
#include "ui/tevra_view_widget.h"
#include "ui/view_scroller.h"
#include "ui/view_zoom.h"

using namespace tevra::ui;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// The picture's pixel at the centre of the scroller's visible area.
QPoint CentrePixel(CMainFrame& frame) {
    ViewScroller* scroller = frame.Scroller();
    const QPoint centre(
        scroller->horizontalScrollBar()->value() + scroller->viewport()->width() / 2,
        scroller->verticalScrollBar()->value() + scroller->viewport()->height() / 2);
    return frame.View()->PixelAt(centre);
}

void Key(CMainFrame& frame, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(frame.View(), static_cast<Qt::Key>(key), modifiers);
}

}  // namespace

class ZoomTest : public QObject {
    Q_OBJECT

  private slots:
    void scaleSeries_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("1:1") << 1.0 << 1.5 << 2.0 / 3;
        QTest::newRow("between steps") << 0.7 << 1.0 << 2.0 / 3;
        QTest::newRow("a step up to rounding") << 2.0 + 1e-12 << 3.0 << 1.5;
        QTest::newRow("largest") << 16.0 << 16.0 << 12.0;
        QTest::newRow("smallest") << 0.125 << 0.25 << 0.125;
        QTest::newRow("beyond, from fitting") << 40.0 << 40.0 << 16.0;
    }
    void scaleSeries() {
        QFETCH(double, scale);
        QFETCH(double, in);
        QFETCH(double, out);
        QCOMPARE(ZoomedIn(scale), in);
        QCOMPARE(ZoomedOut(scale), out);
    }

    void fittedAndScaledSizes() {
        QCOMPARE(FitScale({640, 480}, {320, 400}), 0.5);
        QCOMPARE(FitScale({640, 480}, {1280, 960}), 2.0);
        QCOMPARE(FitScale({0, 480}, {320, 400}), 1.0);
        // The fitted picture never overflows the area.
        for (QSize area : {QSize(333, 999), QSize(997, 211), QSize(1, 1)}) {
            const QSize fitted = ScaledSize({641, 479}, FitScale({641, 479}, area));
            QVERIFY(fitted.width() <= area.width() && fitted.height() <= area.height());
            QVERIFY(fitted.width() == area.width() || fitted.height() == area.height());
        }
        QCOMPARE(ScaledSize({640, 480}, 1.0 / 3), QSize(213, 160));
        QCOMPARE(ScaledSize({3, 3}, 0.125), QSize(1, 1));
    }

    void pixelUnderAPoint() {
        const QSize picture(10, 8);
        QCOMPARE(PixelAt({0, 0}, picture, 1), QPoint(0, 0));
        QCOMPARE(PixelAt({9, 7}, picture, 1), QPoint(9, 7));
        QCOMPARE(PixelAt({10, 7}, picture, 1), QPoint(-1, -1));
        QCOMPARE(PixelAt({-1, 0}, picture, 1), QPoint(-1, -1));
        QCOMPARE(PixelAt({29, 23}, picture, 3), QPoint(9, 7));
        QCOMPARE(PixelAt({30, 23}, picture, 3), QPoint(-1, -1));
        QCOMPARE(PixelAt({5, 3}, picture, 0.5), QPoint(-1, -1));
        QCOMPARE(PixelAt({4, 3}, picture, 0.5), QPoint(8, 6));
    }

    void anchoredScrollKeepsThePointInPlace() {
        // At scale 2, scrolled by 100, the anchor 50 shows picture point 75.
        QCOMPARE(AnchoredScroll(100, 50, 2, 4), 250);  // 75 · 4 − 50
        QCOMPARE(AnchoredScroll(100, 50, 2, 1), 25);
        QCOMPARE(AnchoredScroll(0, 10, 1, 0.5), 0);  // never before the start
    }

    void keysZoomAndScrollAboutTheCentre() {
        constexpr int kW = 256;
        constexpr int kH = 192;
        CMainFrame frame(kW, kH);
        frame.resize(200, 200);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ViewScroller* scroller = frame.Scroller();
        QCOMPARE(scroller->Scale(), 1.0);
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("100%"));

        Key(frame, Qt::Key_Plus);
        Key(frame, Qt::Key_Equal);
        QCOMPARE(scroller->Scale(), 2.0);
        scroller->horizontalScrollBar()->setValue(70);
        scroller->verticalScrollBar()->setValue(90);
        const QPoint centre = CentrePixel(frame);
        Key(frame, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(scroller->Scale(), 3.0);
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("300%"));
        QCOMPARE(frame.View()->size(),
                 QSize(3 * kW, 3 * kH).expandedTo(scroller->viewport()->size()));
        // Larger than the window: it scrolls over exactly the part that does not fit.
        QVERIFY(3 * kW > scroller->viewport()->width());
        QCOMPARE(scroller->horizontalScrollBar()->maximum(),
                 3 * kW - scroller->viewport()->width());
        QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
        // Zoomed about the centre of the visible area: its pixel stays there.
        const QPoint after = CentrePixel(frame);
        QVERIFY2(std::abs(after.x() - centre.x()) <= 1 && std::abs(after.y() - centre.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2 became %3, %4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(after.x())
                                .arg(after.y())));

        Key(frame, Qt::Key_Minus);
        QCOMPARE(scroller->Scale(), 2.0);
        Key(frame, Qt::Key_0);
        QCOMPARE(scroller->Scale(), 1.0);
        QCOMPARE(frame.View()->minimumSize(), QSize(kW, kH));

        // Fitting follows the window.
        Key(frame, Qt::Key_F);
        QVERIFY(scroller->Fits());
        const QSize area = scroller->maximumViewportSize();
        QCOMPARE(scroller->Scale(), FitScale({kW, kH}, area));
        QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
        const double small = scroller->Scale();
        frame.resize(frame.width() + 300, frame.height() + 200);
        QTRY_COMPARE(scroller->Scale(), FitScale({kW, kH}, scroller->maximumViewportSize()));
        QVERIFY(scroller->Scale() > small);
        // Fitted, the picture sits in the middle of the view: the pixel at the view's centre is
        // the picture's centre pixel, and the margin around it is the same on both sides.
        const QSize fitted = ScaledSize({kW, kH}, scroller->Scale());
        const QPoint origin = frame.View()->PictureOrigin();
        QVERIFY(std::abs(2 * origin.x() + fitted.width() - frame.View()->width()) <= 1);
        QVERIFY(std::abs(2 * origin.y() + fitted.height() - frame.View()->height()) <= 1);
        QVERIFY(origin.x() > 0 || origin.y() > 0);
        const QPoint middle = frame.View()->PixelAt(frame.View()->rect().center());
        QVERIFY(std::abs(middle.x() - kW / 2) <= 1 && std::abs(middle.y() - kH / 2) <= 1);
        Key(frame, Qt::Key_Minus);
        QVERIFY(!scroller->Fits());
        // At a chosen scale the picture is at the top-left corner again.
        QCOMPARE(frame.View()->PictureOrigin(), QPoint(0, 0));
        const double chosen = scroller->Scale();

        // Without Ctrl the keys are the view's own: no zoom.
        Key(frame, Qt::Key_0, Qt::NoModifier);
        Key(frame, Qt::Key_Plus, Qt::NoModifier);
        QCOMPARE(scroller->Scale(), chosen);
    }

    void ctrlWheelZoomsAboutThePointer() {
        CMainFrame frame(kW, kH);
        frame.resize(220, 220);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ViewScroller* scroller = frame.Scroller();
        scroller->ZoomTo(4);
        scroller->horizontalScrollBar()->setValue(30);
        scroller->verticalScrollBar()->setValue(20);
        const QPoint pointer(37, 25);  // in the visible area
        auto pixelUnder = [&] {
            return frame.View()->PixelAt(pointer + QPoint(scroller->horizontalScrollBar()->value(),
                                                          scroller->verticalScrollBar()->value()));
        };
        const QPoint before = pixelUnder();
        auto wheel = [&](int angle, Qt::KeyboardModifiers modifiers) {
            // To the scrolled area, where Qt hands on the wheel over the view (a synthetic wheel
            // event is not passed on).
            QWheelEvent event(pointer, scroller->viewport()->mapToGlobal(pointer), QPoint(),
                              QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(scroller->viewport(), &event);
        };
        wheel(120, Qt::ControlModifier);
        QCOMPARE(scroller->Scale(), 6.0);
        QCOMPARE(pixelUnder(), before);
        // The pane shows the new scale at once, not at the next move of the pointer.
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("600%"));
        // Half notches add up to one step.
        wheel(-60, Qt::ControlModifier);
        QCOMPARE(scroller->Scale(), 6.0);
        wheel(-60, Qt::ControlModifier);
        QCOMPARE(scroller->Scale(), 4.0);
        QCOMPARE(pixelUnder(), before);
        // The wheel alone scrolls.
        const int top = scroller->verticalScrollBar()->value();
        wheel(-120, Qt::NoModifier);
        QCOMPARE(scroller->Scale(), 4.0);
        QVERIFY(scroller->verticalScrollBar()->value() > top);
    }

    // The status bar's pane keeps the zoom and the position; the panel shows the pixel's
    // results and its expected error.
    void pixelPaneAndPanelShowThePixelAndItsResults() {
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto move = [&](QPoint at) {
            QMouseEvent event(QEvent::MouseMove, at, frame.View()->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(frame.View(), &event);
        };
        // Over an empty view no pixel is named.
        move({3, 3});
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("100%"));
        frame.OpenFiles(files.selection);
        frame.Scroller()->ZoomTo(2);
        move({21, 9});
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("200%  (10, 4)"));
        QCOMPARE(frame.Panel()->Text(SidePanel::Part::Pixel)->text(),
                 QStringLiteral("位置 (10, 4)"));
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        move({21, 9});
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("200%  (10, 4)"));
        const tevra::CTevraView& w = frame.Workspace();
        const std::vector<double> expected =
            tevra::ExpectedErrorMap(w, tevra::NormalSet::Estimated, 1);
        const QString panel =
            QStringLiteral(
                "位置 (10, 4)\n推定された法線 (%1, %2, %3)\nアルベド (%4, %5, %6)\n"
                "予想される角度誤差 %7°")
                .arg(w.m_normal[10][4][0], 0, 'f', 3)
                .arg(w.m_normal[10][4][1], 0, 'f', 3)
                .arg(w.m_normal[10][4][2], 0, 'f', 3)
                .arg(w.m_albedo[10][4][0], 0, 'f', 1)
                .arg(w.m_albedo[10][4][1], 0, 'f', 1)
                .arg(w.m_albedo[10][4][2], 0, 'f', 1)
                .arg(expected[4 * kW + 10], 0, 'f', 1);
        QCOMPARE(frame.Panel()->Text(SidePanel::Part::Pixel)->text(), panel);
        // Off the picture, and leaving the view: the pane keeps the zoom only.
        move({2 * kW + 5, 9});
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("200%"));
        move({21, 9});
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(frame.View(), &leave);
        QCOMPARE(frame.PixelPane()->text(), QStringLiteral("200%"));
    }
};

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
