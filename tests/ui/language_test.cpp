// The window in Japanese (the default) and in English: its menus, a tooltip, the stop button, a
// message box of the core and one of the window's own dialogs.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/dlg_option.h"
#include "ui/main_frame.h"
#include "ui/ui_language.h"

using namespace tevra::ui;

namespace {

QStringList MenuTitles(CMainFrame& frame) {
    QStringList titles;
    for (QAction* popup : frame.menuBar()->actions()) titles.append(popup->text());
    return titles;
}

QStringList ItemTexts(CMainFrame& frame, int popup) {
    QStringList texts;
    for (QAction* item : frame.menuBar()->actions().at(popup)->menu()->actions())
        if (!item->isSeparator()) texts.append(item->text());
    return texts;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { InstallUiLanguage(tevra::Language::Japanese); }

    void windowSpeaksTheChosenLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("fileItems");
        QTest::addColumn<QString>("computeItem");
        QTest::addColumn<QString>("openTooltip");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("missing");
        QTest::newRow("Japanese") << false
                                  << QStringList{"ファイル(&F)", "表示(&V)", "計算(&C)", "設定(&O)",
                                                 "ヘルプ(&H)"}
                                  << QStringList{"開く...\tCtrl+O(&O)",
                                                 "フォルダーを開く...(&D)\tCtrl+Shift+O",
                                                 "保存...\tCtrl+S(&S)", "終了(&X)"}
                                  << "反復計算(&2)"
                                  << "開く"
                                  << "中止"
                                  << "」: 開けません（ファイルが見つかりません）";
        QTest::newRow("English") << true
                                 << QStringList{"&File", "&View", "&Compute", "&Options", "&Help"}
                                 << QStringList{"&Open...\tCtrl+O", "Open &folder...\tCtrl+Shift+O",
                                                "&Save...\tCtrl+S", "E&xit"}
                                 << "&2 Iterate"
                                 << "Open"
                                 << "Stop"
                                 << "\": cannot be opened (file not found)";
    }

    void windowSpeaksTheChosenLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, fileItems);
        QFETCH(QString, computeItem);
        QFETCH(QString, openTooltip);
        QFETCH(QString, stop);
        QFETCH(QString, missing);
        InstallUiLanguage(english ? tevra::Language::English : tevra::Language::Japanese);
        CMainFrame frame(8, 6);
        QCOMPARE(frame.windowTitle(),
                 english ? QStringLiteral("Untitled - Tevra") : QStringLiteral("無題 - Tevra"));
        QCOMPARE(MenuTitles(frame), titles);
        QCOMPARE(ItemTexts(frame, 0), fileItems);
        QCOMPARE(ItemTexts(frame, 2).at(1), computeItem);
        QCOMPARE(frame.Action(ID_FILE_OPEN)->toolTip(), openTooltip);
        QCOMPARE(frame.StopButton()->text(), stop);
        // Every item of every popup is in the language: no Japanese is left in English.
        if (english)
            for (int popup = 0; popup < titles.size(); ++popup)
                for (const QString& text : ItemTexts(frame, popup))
                    for (QChar c : text) QVERIFY2(c.unicode() < 0x3000, qPrintable(text));

        // The core's message box about a file that is not there.
        SceneFiles files(8, 6, 3);
        QVERIFY(QFile::remove(QString::fromStdString(files.selection.front())));
        ModalAnswers answers;
        answers.Run([&] { frame.OpenFiles(files.selection); });
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(answers.messages.front().endsWith(missing), qPrintable(answers.messages.front()));
        QCOMPARE(answers.messages.front().startsWith(QStringLiteral("File \"")), english);
    }

    void settingsRefusalInEnglish() {
        InstallUiLanguage(tevra::Language::English);
        CMainFrame frame(8, 6);
        DlgOption dialog(frame.WindowLayer(), &frame);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        dialog.m_iterations = 10;
        ModalAnswers answers;
        answers.Then([&](QWidget* modal) { ModalAnswers::Close(modal); });
        answers.Run([&] {
            QTimer::singleShot(0, &dialog, [&] {
                const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
                for (QLineEdit* edit : edits)
                    if (edit->isEnabled() && !edit->isReadOnly())
                        edit->setText(QStringLiteral("x"));
                dialog.accept();
                dialog.reject();
            });
            dialog.exec();
        });
        QVERIFY(!answers.messages.isEmpty());
        // The first field refused: the width's range, or a field that is no number at all.
        QVERIFY2(answers.messages.front().startsWith(QStringLiteral("Enter a ")),
                 qPrintable(answers.messages.front()));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
