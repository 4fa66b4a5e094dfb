// The side panel: the set, the light-set check with the light files' warnings and short
// figures, the pixel, the legend and the last report, in Japanese and in English; and the dock
// can be hidden from the View menu.
#include "ui/side_panel.h"

#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/ui_language.h"

using namespace tevra::ui;

// Each case builds its own CMainFrame and reads the panel's labels through Text(Part), so what a
// case checks is the finished text a user sees. The language is set for the whole process and not
// for a frame, so the language case has to put it back for the cases that run after it.
class SidePanelTest : public QObject {
    Q_OBJECT

  private slots:
    // One row per language. The lights and legend columns hold only the start of the expected
    // text, and the method column begins with a line break because it is appended to the set
    // column.
    void panelSpeaksTheChosenLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("lights");
        QTest::addColumn<QString>("legend");
        QTest::newRow("Japanese") << false << "情報"
                                  << "入力の組はまだ開かれていません"
                                  << "名前: scene\n大きさ: 8 × 6\n光源: 3"
                                  << "\n推定: 中央値の三つ組（計算）"
                                  << "光源 3 個\n全体の条件数 "
                                  << "予想される角度誤差: 0° 黒";
        QTest::newRow("English") << true << "Information"
                                 << "No input set is open yet"
                                 << "Name: scene\nSize: 8 × 6\nLights: 3"
                                 << "\nEstimate: median triple (Compute)"
                                 << "3 lights\nCondition number of the set "
                                 << "Expected angular error: 0° black";
    }
    void panelSpeaksTheChosenLanguage() {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, empty);
        QFETCH(QString, set);
        QFETCH(QString, method);
        QFETCH(QString, lights);
        QFETCH(QString, legend);
        // Both settings come before the frame is built, because the title and the empty text are
        // compared before any file is opened.
        InstallUiLanguage(english ? tevra::Language::English : tevra::Language::Japanese);
        tevra::SetUiLanguage(english ? tevra::Language::English : tevra::Language::Japanese);
        SceneFiles files(8, 6, 3);
        CMainFrame frame(8, 6);
        SidePanel* panel = frame.Panel();
        QCOMPARE(panel->windowTitle(), title);
        QCOMPARE(panel->Text(SidePanel::Part::Set)->text(), empty);
        QVERIFY(panel->Text(SidePanel::Part::Legend)->text().startsWith(legend));
        frame.OpenFiles(files.selection);
        QCOMPARE(panel->Text(SidePanel::Part::Set)->text(), set);
        // Only the beginning is compared, since a computed condition number follows it.
        QVERIFY2(panel->Text(SidePanel::Part::Lights)->text().startsWith(lights),
                 qPrintable(panel->Text(SidePanel::Part::Lights)->text()));
        ModalAnswers compute;
        compute.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QCOMPARE(compute.messages.size(), 1);
        // Compute adds its method as one more line below the three lines of the set.
        QCOMPARE(panel->Text(SidePanel::Part::Set)->text(), set + method);
        // The completion report stays in the panel after its box was confirmed.
        QCOMPARE(panel->Text(SidePanel::Part::Report)->text(), compute.messages.front());
        // Characters from U+3000 on include kana, kanji and Japanese punctuation, so one
        // untranslated label fails here, while × (U+00D7) and ° (U+00B0) pass. The loop ends at
        // Report, so a part numbered after it would not be looked at.
        if (english)
            for (int part = 0; part <= static_cast<int>(SidePanel::Part::Report); ++part)
                for (QChar c : panel->Text(static_cast<SidePanel::Part>(part))->text())
                    QVERIFY2(c.unicode() < 0x3000,
                             qPrintable(panel->Text(static_cast<SidePanel::Part>(part))->text()));
        // lightWarningsAndShortFigures compares Japanese text in this same process.
        InstallUiLanguage(tevra::Language::Japanese);
        tevra::SetUiLanguage(tevra::Language::Japanese);
    }

    // A light file that the line rule reads otherwise than meant is warned about, as the batch
    // tool warns; the condition numbers keep four significant digits however large they are.
    void lightWarningsAndShortFigures() {
        SceneFiles files(8, 6, 3);
        std::string light;
        // If no path matches, light stays empty and the open below fails the test.
        for (const std::string& path : files.selection)
            if (path.find(".1.light.tev") != std::string::npos) light = path;
        QFile file(QString::fromStdString(light));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("abc\n");
        file.close();
        CMainFrame frame(8, 6);
        frame.OpenFiles(files.selection);
        // The unreadable light line does not keep its pair out: all three are still counted.
        QCOMPARE(frame.Workspace().m_pairCount, 3);
        const QString text = frame.Panel()->Text(SidePanel::Part::Lights)->text();
        QVERIFY2(text.contains(QStringLiteral("⚠ 光源ファイル「") + QString::fromStdString(light)),
                 qPrintable(text));
        // The figures' lines: no number of more than four digits.
        const QString figures = text.section(QLatin1Char('\n'), 0, 4);
        // Only the first five lines are searched, so digits in a file path further down cannot
        // match. A figure such as 12345 would fail; 1.235e+19 has no run of five digits.
        QVERIFY2(!figures.contains(QRegularExpression(QStringLiteral("\\d{5}"))),
                 qPrintable(figures));
        // Four significant digits turn 1.2345678…e19 into 1.235e+19, a short value gets no padding
        // zeros, and an infinite one becomes a sign instead of a number.
        QCOMPARE(SignificantFigure(12345678901234567890.0), QStringLiteral("1.235e+19"));
        QCOMPARE(SignificantFigure(3.21), QStringLiteral("3.21"));
        QCOMPARE(SignificantFigure(1.0 / 0.0), QStringLiteral("∞"));
    }

    void viewMenuHidesAndShowsThePanel() {
        CMainFrame frame(8, 6);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QAction* item = frame.Action(ID_VIEW_PANEL);
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(frame.Panel()->isHidden());
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(!frame.Panel()->isHidden());
        // Closing the dock itself does not go through the menu item, so this shows that the item's
        // check mark follows the panel and not just its own clicks.
        frame.Panel()->close();
        QVERIFY(!item->isChecked());
    }
};

QTEST_MAIN(SidePanelTest)
#include "side_panel_test.moc"
