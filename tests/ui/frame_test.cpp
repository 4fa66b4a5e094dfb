// The main frame as a user meets it: the menu tree, the toolbar, the radio mark and the colour
// check, the status pane and the keys, and the painted picture.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <map>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/side_panel.h"
#include "ui/tevra_view_widget.h"

using namespace tevra::ui;

namespace {

constexpr int kW = 8;
constexpr int kH = 6;

// One item of a popup: its text and command id, or a separator (id 0).
struct Item {
    const char* text;
    int id;
};
struct Popup {
    const char* title;
    std::vector<Item> items;
};

const std::vector<Popup>& ExpectedMenus() {
    static const std::vector<Popup> menus = {
        {"ファイル(&F)",
         {{"開く...\tCtrl+O(&O)", ID_FILE_OPEN},
          {"フォルダーを開く...(&D)\tCtrl+Shift+O", ID_FILE_OPEN_FOLDER},
          {"保存...\tCtrl+S(&S)", ID_FILE_SAVE_AS},
          {"", 0},
          {"終了(&X)", ID_APP_EXIT}}},
        {"表示(&V)",
         {{"シェーディング画像(&1)", ID_VIEW_SHADING},
          {"推定されたアルベド(&2)", ID_VIEW_ALBEDO},
          {"推定された天頂角θ(&3)", ID_VIEW_ZENITH},
          {"推定された方位角φ(&4)", ID_VIEW_AZIMUTH},
          {"推定されたニードルマップ(&5)", ID_VIEW_NEEDLE},
          {"更新されたアルベド(&6)", ID_VIEW_ALBEDO_NEW},
          {"更新された天頂角θ(&7)", ID_VIEW_ZENITH_NEW},
          {"更新された方位角φ(&8)", ID_VIEW_AZIMUTH_NEW},
          {"更新されたニードルマップ(&9)", ID_VIEW_NEEDLE_NEW},
          {"レンダリング画像(&0)", ID_VIEW_RENDER},
          {"", 0},
          {"カラー(&C)", ID_VIEW_COLOR},
          {"", 0},
          {"ツール バー(&T)", ID_VIEW_TOOLBAR},
          {"ステータス バー(&S)", ID_VIEW_STATUS_BAR},
          {"情報パネル(&P)", ID_VIEW_PANEL},
          {"", 0},
          {"推定された法線の信頼度(&E)", ID_VIEW_CONFIDENCE},
          {"更新された法線の信頼度(&U)", ID_VIEW_CONFIDENCE_NEW},
          {"", 0},
          {"拡大(&I)\tCtrl++", ID_VIEW_ZOOM_IN},
          {"縮小(&O)\tCtrl+-", ID_VIEW_ZOOM_OUT},
          {"実寸(&A)\tCtrl+0", ID_VIEW_ZOOM_ACTUAL},
          {"ウィンドウに合わせる(&F)\tCtrl+F", ID_VIEW_ZOOM_FIT}}},
        {"計算(&C)",
         {{"計算(&1)", ID_COMPUTE},
          {"反復計算(&2)", ID_COMPUTE_ITERATE},
          {"ロバスト推定(&3)", ID_COMPUTE_ROBUST},
          {"最小二乗(&4)", ID_COMPUTE_LEAST_SQUARES}}},
        {"設定(&O)", {{"設定(&O)...", ID_SETTINGS}}},
        {"ヘルプ(&H)", {{"バージョン情報(&A)...", ID_APP_ABOUT}}},
    };
    return menus;
}

QList<QAction*> ViewItems(CMainFrame& frame) {
    return frame.menuBar()->actions().at(kViewMenuPosition)->menu()->actions();
}

// Positions of the checked items among the first ten of the View popup.
QList<int> RadioMarks(CMainFrame& frame) {
    QList<int> marks;
    const QList<QAction*> items = ViewItems(frame);
    for (int i = 0; i < 10; ++i)
        if (items[i]->isChecked()) marks.append(i);
    return marks;
}

QString PaneText(CMainFrame& frame) { return frame.ImagePane()->text(); }

// Fills the display picture with a pattern of distinct colours and marks the mode ready.
void FillPicture(tevra::CTevraView& workspace) {
    for (int y = 0; y < workspace.m_height; ++y)
        for (int x = 0; x < workspace.m_width; ++x) {
            std::uint8_t* p = &workspace.m_displayBits[4 * (y * workspace.m_width + x)];
            p[0] = static_cast<std::uint8_t>(10 + x * 20);     // blue
            p[1] = static_cast<std::uint8_t>(200 - y * 30);    // green
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 11);  // red
            p[3] = 0;
        }
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT

  private slots:
    void menuTreeHasEveryPopupAndItemInOrder() {
        CMainFrame frame(kW, kH);
        const QList<QAction*> popups = frame.menuBar()->actions();
        QCOMPARE(popups.size(), static_cast<qsizetype>(ExpectedMenus().size()));
        for (qsizetype p = 0; p < popups.size(); ++p) {
            const Popup& expected = ExpectedMenus()[static_cast<std::size_t>(p)];
            QCOMPARE(popups[p]->text(), QString::fromUtf8(expected.title));
            QMenu* menu = popups[p]->menu();
            QVERIFY(menu);
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), static_cast<qsizetype>(expected.items.size()));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const Item& item = expected.items[static_cast<std::size_t>(i)];
                if (item.id == 0) {
                    QVERIFY2(items[i]->isSeparator(), qPrintable(QString::number(i)));
                    continue;
                }
                QCOMPARE(items[i]->text(), QString::fromUtf8(item.text));
                QCOMPARE(items[i]->data().toInt(), item.id);
                QCOMPARE(items[i], frame.Action(item.id));
                // The string table: prompt before "\n", tooltip after it.
                // Least squares takes full-precision sets only: until one is open its tip says so.
                if (item.id == ID_COMPUTE_LEAST_SQUARES)
                    QVERIFY(!items[i]->isEnabled() && items[i]->statusTip().startsWith(
                                                          QStringLiteral("最小二乗は全精度の組")));
                else
                    QCOMPARE(items[i]->statusTip(), CommandPrompt(item.id));
                QCOMPARE(items[i]->toolTip(), CommandTooltip(item.id));
                QVERIFY(!items[i]->statusTip().isEmpty());
            }
        }
    }

    void shortcutsOpenAndSave() {
        CMainFrame frame(kW, kH);
        QCOMPARE(frame.Action(ID_FILE_OPEN)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(frame.Action(ID_FILE_SAVE_AS)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // The specified two, and those of the items added beside them; no other item has one.
        const std::map<int, QString> expected = {
            {ID_FILE_OPEN, QStringLiteral("Ctrl+O")},
            {ID_FILE_OPEN_FOLDER, QStringLiteral("Ctrl+Shift+O")},
            {ID_FILE_SAVE_AS, QStringLiteral("Ctrl+S")},
            {ID_VIEW_ZOOM_IN, QStringLiteral("Ctrl++")},
            {ID_VIEW_ZOOM_OUT, QStringLiteral("Ctrl+-")},
            {ID_VIEW_ZOOM_ACTUAL, QStringLiteral("Ctrl+0")},
            {ID_VIEW_ZOOM_FIT, QStringLiteral("Ctrl+F")},
        };
        std::map<int, QString> found;
        for (QAction* popup : frame.menuBar()->actions())
            for (QAction* item : popup->menu()->actions())
                if (!item->shortcut().isEmpty())
                    found[item->data().toInt()] = item->shortcut().toString();
        QCOMPARE(found, expected);
    }

    void firstTenViewItemsAreOneExclusiveRadioGroup() {
        CMainFrame frame(kW, kH);
        const QList<QAction*> items = ViewItems(frame);
        QActionGroup* group = items[0]->actionGroup();
        QVERIFY(group);
        QVERIFY(group->isExclusive());
        QCOMPARE(group->actions().size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(items[i]->actionGroup(), group);
            QVERIFY(items[i]->isCheckable());
        }
        for (int i = 10; i < items.size(); ++i) QVERIFY(items[i]->actionGroup() == nullptr);
        // The workspace puts the mark on the shading picture at start.
        QCOMPARE(RadioMarks(frame), QList<int>{0});
    }

    void checksAtStart() {
        CMainFrame frame(kW, kH);
        QVERIFY(frame.Action(ID_VIEW_COLOR)->isCheckable());
        QVERIFY(frame.Action(ID_VIEW_COLOR)->isChecked());
        QVERIFY(frame.Action(ID_VIEW_TOOLBAR)->isChecked());
        QVERIFY(frame.Action(ID_VIEW_STATUS_BAR)->isChecked());
    }

    void toolbarHasOpenSaveAndAbout() {
        CMainFrame frame(kW, kH);
        const QList<QAction*> buttons = frame.ToolBar()->actions();
        QCOMPARE(buttons.size(), 4);
        QCOMPARE(buttons[0], frame.Action(ID_FILE_OPEN));
        QCOMPARE(buttons[1], frame.Action(ID_FILE_SAVE_AS));
        QVERIFY(buttons[2]->isSeparator());
        QCOMPARE(buttons[3], frame.Action(ID_APP_ABOUT));
        for (int i : {0, 1, 3}) QVERIFY(!buttons[i]->icon().isNull());
        QCOMPARE(buttons[0]->toolTip(), QStringLiteral("開く"));
        QCOMPARE(buttons[1]->toolTip(), QStringLiteral("保存"));
        QCOMPARE(buttons[3]->toolTip(), QStringLiteral("バージョン情報"));
    }

    void toolbarAndStatusBarToggle() {
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.Action(ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(frame.ToolBar()->isHidden());
        frame.Action(ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(!frame.ToolBar()->isHidden());
        frame.Action(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(frame.statusBar()->isHidden());
        QVERIFY(!frame.Action(ID_VIEW_STATUS_BAR)->isChecked());
        frame.Action(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(!frame.statusBar()->isHidden());
    }

    void exitClosesTheFrame() {
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.Action(ID_APP_EXIT)->trigger();
        QVERIFY(!frame.isVisible());
    }

    void showCommandsMoveTheRadioMark() {
        CMainFrame frame(kW, kH);
        const QList<QAction*> items = ViewItems(frame);
        for (int position : {1, 9, 4, 0, 5, 2, 8, 3, 7, 6}) {
            items[position]->trigger();
            QCOMPARE(RadioMarks(frame), QList<int>{position});
            QCOMPARE(frame.Workspace().m_displayMode, position);
        }
    }

    void albedoBeforeComputeLeavesTheWindowEmpty() {
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        FillPicture(frame.Workspace());
        frame.Action(ID_VIEW_ALBEDO)->trigger();
        QCOMPARE(RadioMarks(frame), QList<int>{1});
        const QImage shot = frame.View()->grab().toImage();
        const QRgb background = frame.View()->palette().color(QPalette::Base).rgb();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) QCOMPARE(shot.pixel(x, y), background);
    }

    void computeAndIterateMoveTheRadioMark() {
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        frame.OpenFiles(files.selection);
        frame.Workspace().m_iterations = 3;
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QVERIFY2(frame.Workspace().m_modeReady[1], "Compute did not finish");
        QCOMPARE(compute.messages.size(), 1);
        QCOMPARE(RadioMarks(frame), QList<int>{1});
        frame.Action(ID_VIEW_SHADING)->trigger();
        ModalAnswers iterate;
        iterate.Run([&] { frame.Action(ID_COMPUTE_ITERATE)->trigger(); });
        QVERIFY2(frame.Workspace().m_modeReady[5], "Iterate did not finish");
        QCOMPARE(iterate.messages.size(), 1);
        QCOMPARE(RadioMarks(frame), QList<int>{5});
        QVERIFY(frame.WindowLayer().WaitDepth() == 0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void confidenceViewsLeaveTheRadioMarkAndShowTheLightCheckAfterOpen() {
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Before Compute the commands are ignored, like the show commands.
        frame.Action(ID_VIEW_CONFIDENCE)->trigger();
        QCOMPARE(frame.statusBar()->currentMessage(), QString());
        frame.OpenFiles(files.selection);
        // The check is in the panel; the message pane keeps its idle text.
        QVERIFY(frame.Panel()
                    ->Text(SidePanel::Part::Lights)
                    ->text()
                    .startsWith(QStringLiteral("光源 3 個\n全体の条件数 ")));
        QCOMPARE(frame.statusBar()->currentMessage(), QString());
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QCOMPARE(compute.messages.size(), 1);  // the completion report, and no box of the check
        const std::vector<std::uint8_t> albedo = frame.Workspace().m_displayBits;
        frame.Action(ID_VIEW_CONFIDENCE)->trigger();
        QVERIFY2(frame.statusBar()->currentMessage().startsWith(
                     QStringLiteral("推定された法線の信頼度")),
                 qPrintable(frame.statusBar()->currentMessage()));
        // Whole in the panel's legend, beside its colour bar.
        QVERIFY(frame.Panel()
                    ->Text(SidePanel::Part::Legend)
                    ->text()
                    .startsWith(QStringLiteral("推定された法線の信頼度（予想される角度誤差）")));
        QVERIFY(frame.Workspace().m_displayBits != albedo);
        QCOMPARE(RadioMarks(frame), QList<int>{1});
        QCOMPARE(frame.Workspace().m_displayMode, 1);
        frame.Action(ID_VIEW_ALBEDO)->trigger();
        QVERIFY(frame.Workspace().m_displayBits == albedo);
        QVERIFY(!frame.Action(ID_VIEW_CONFIDENCE)->isCheckable());
    }

    // The robust command fills both the estimated and the updated maps and reports once.
    void robustCommandFillsBothResultsAndMovesTheRadioMark() {
        SceneFiles files(kW, kH, 4);
        CMainFrame frame(kW, kH);
        frame.OpenFiles(files.selection);
        ModalAnswers robust;
        robust.Run([&] { frame.Action(ID_COMPUTE_ROBUST)->trigger(); });
        QCOMPARE(robust.messages.size(), 1);
        QVERIFY(robust.messages[0].contains(QStringLiteral("ロバスト推定")));
        QVERIFY(frame.Workspace().m_modeReady[1]);
        QVERIFY(frame.Workspace().m_modeReady[5]);
        QCOMPARE(RadioMarks(frame), QList<int>{5});
        QVERIFY(frame.WindowLayer().WaitDepth() == 0);
    }

    void statusPaneAtStartAndAfterKeys() {
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(PaneText(frame), QStringLiteral("   1/   0"));
        QCOMPARE(frame.MessagePane()->text(), QStringLiteral("See: ") + WebAddress());
        // No pair loaded: the keys leave the index at 0.
        QTest::keyClick(frame.View(), Qt::Key_Up);
        QCOMPARE(frame.Workspace().m_imageIndex, 0);
        QTest::keyClick(frame.View(), Qt::Key_Down);
        QCOMPARE(frame.Workspace().m_imageIndex, 0);
        QCOMPARE(PaneText(frame), QStringLiteral("   1/   0"));

        SceneFiles files(kW, kH, 3);
        frame.OpenFiles(files.selection);
        QCOMPARE(frame.Workspace().m_pairCount, 3);
        QCOMPARE(PaneText(frame), QStringLiteral("   1/   3"));
        QTest::keyClick(frame.View(), Qt::Key_Up);
        QCOMPARE(frame.Workspace().m_imageIndex, 2);
        QCOMPARE(PaneText(frame), QStringLiteral("   3/   3"));
        QTest::keyClick(frame.View(), Qt::Key_Down);
        QCOMPARE(frame.Workspace().m_imageIndex, 0);
        QCOMPARE(PaneText(frame), QStringLiteral("   1/   3"));
    }

    void promptsCoverTheIdleTextWhileShown() {
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.MessagePane()->isVisible());
        frame.Action(ID_COMPUTE_ITERATE)->showStatusText(&frame);
        QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("反復計算する"));
        QVERIFY(!frame.MessagePane()->isVisible());
        frame.Action(ID_VIEW_TOOLBAR)->showStatusText(&frame);
        QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("ツール バーの 表示/非表示"));
        // Leaving the item clears the prompt; the idle text shows again.
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(&frame, &leave);
        QVERIFY(frame.statusBar()->currentMessage().isEmpty());
        QVERIFY(frame.MessagePane()->isVisible());
    }

    void imagePaneHoldsTheWidestCounter() {
        CMainFrame frame(kW, kH);
        const QFontMetrics metrics = frame.ImagePane()->fontMetrics();
        QVERIFY(frame.ImagePane()->minimumWidth() >=
                metrics.horizontalAdvance(QStringLiteral("9999/9999")));
    }

    void anyOtherKeyRebuildsThePicture() {
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        frame.OpenFiles(files.selection);
        tevra::CTevraView& workspace = frame.Workspace();
        workspace.UpdateDisplayBits();
        const std::vector<std::uint8_t> rebuilt = workspace.m_displayBits;
        std::fill(workspace.m_displayBits.begin(), workspace.m_displayBits.end(), 0x55);
        QTest::keyClick(frame.View(), Qt::Key_A);
        QCOMPARE(workspace.m_imageIndex, 0);
        QVERIFY(workspace.m_displayBits == rebuilt);
        // Tab is a key of the view, not a focus move.
        std::fill(workspace.m_displayBits.begin(), workspace.m_displayBits.end(), 0x55);
        QTest::keyClick(frame.View(), Qt::Key_Tab);
        QVERIFY(workspace.m_displayBits == rebuilt);
        // Menu keys go to the menu bar and leave the picture alone.
        std::fill(workspace.m_displayBits.begin(), workspace.m_displayBits.end(), 0x55);
        QTest::keyClick(frame.View(), Qt::Key_F10);
        QTest::keyClick(frame.View(), Qt::Key_V, Qt::AltModifier);
        QVERIFY(workspace.m_displayBits[0] == 0x55);
    }

    void colourCheckFollowsTheSwitch() {
        CMainFrame frame(kW, kH);
        QAction* color = frame.Action(ID_VIEW_COLOR);
        const std::vector<std::uint8_t> before = frame.Workspace().m_displayBits;
        color->trigger();
        QVERIFY(!frame.Workspace().m_colorDisplay);
        QVERIFY(!color->isChecked());
        color->trigger();
        QVERIFY(frame.Workspace().m_colorDisplay);
        QVERIFY(color->isChecked());
        QVERIFY(frame.Workspace().m_displayBits == before);
        // The check follows the workspace when the popup opens, however the switch moved.
        frame.Workspace().m_colorDisplay = false;
        QMenu* view = frame.menuBar()->actions().at(kViewMenuPosition)->menu();
        emit view->aboutToShow();
        QVERIFY(!color->isChecked());
    }

    void viewPaintsTheDisplayPictureUnscaledAtTopLeft() {
        CMainFrame frame(kW, kH);
        frame.resize(300, 200);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        tevra::CTevraView& workspace = frame.Workspace();
        FillPicture(workspace);
        workspace.m_modeReady[0] = 1;
        const QImage shot = frame.View()->grab().toImage();
        QVERIFY(shot.width() > kW && shot.height() > kH);
        const QRgb background = frame.View()->palette().color(QPalette::Base).rgb();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                QRgb expected = background;
                if (x < kW && y < kH) {
                    const std::uint8_t* p = &workspace.m_displayBits[4 * (y * kW + x)];
                    expected = qRgb(p[2], p[1], p[0]);
                }
                QCOMPARE(shot.pixel(x, y), expected);
            }
    }

    void progressIsPaintedAndBlocksOtherCommands() {
        // Tall enough for the text line to leave picture rows below it.
        constexpr int w = 64;
        constexpr int h = 48;
        CMainFrame frame(w, h);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        tevra::CTevraView& workspace = frame.Workspace();
        FillPicture(workspace);
        bool refused = false;
        QImage shot;
        QImage afterInvalidate;
        frame.RunCommand([&] {
            tevra::ProgressFrame progress;
            progress.displayBits = workspace.m_displayBits.data();
            progress.width = w;
            progress.height = h;
            progress.line = "ループ0 アルベドの更新0.000000 法線の更新0.000000";
            frame.WindowLayer().DrawProgress(progress);
            shot = frame.View()->grab().toImage();
            refused = !frame.RunCommand([] {});
            // The end of a run invalidates the view: the picture comes back without the line.
            workspace.m_modeReady[0] = 1;
            frame.WindowLayer().InvalidateView(true);
            afterInvalidate = frame.View()->grab().toImage();
        });
        QVERIFY(refused);
        QVERIFY(!frame.IsBusy());
        // White around the picture, the picture below the text line, dark text on top.
        QCOMPARE(shot.pixel(shot.width() - 1, shot.height() - 1), qRgb(255, 255, 255));
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &workspace.m_displayBits[4 * ((h - 1) * w + x)];
            QCOMPARE(shot.pixel(x, h - 1), qRgb(p[2], p[1], p[0]));
        }
        int dark = 0;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < 20 && y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) < 60) ++dark;
        QVERIFY(dark > 10);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &workspace.m_displayBits[4 * (y * w + x)];
                QCOMPARE(afterInvalidate.pixel(x, y), qRgb(p[2], p[1], p[0]));
            }
    }

    void windowHoldsA640By480Picture() {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.View()->width() >= 640);
        QVERIFY(frame.View()->height() >= 480);
        QCOMPARE(frame.windowTitle(), QString::fromUtf8(kWindowTitle));
    }
};

QTEST_MAIN(FrameTest)
#include "frame_test.moc"
