// The light-set check in the side panel after every way into Open (the menu's dialog, the files
// of the command line and files dropped on the window), and the reason for a refused selection.
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/main_frame.h"
#include "ui/qt_window_layer.h"
#include "ui/side_panel.h"
#include "ui/tevra_view_widget.h"

namespace {

constexpr int kW = 8;
constexpr int kH = 6;

enum class Way { Menu, CommandLine, Drop };

// Picks the files in the open dialog by typing their names, as a user does.
void AnswerOpenDialog(ModalAnswers& answers, const std::vector<std::string>& paths) {
    answers.Then([paths](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QStringList names;
        for (const std::string& path : paths)
            names.append(QLatin1Char('"') + QFileInfo(QString::fromStdString(path)).fileName() +
                         QLatin1Char('"'));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names.join(' '));
        static_cast<QDialog*>(dialog)->accept();
    });
}

// A drag over the view and its drop, as the window system delivers them.
void Drop(CMainFrame& frame, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(tevra::ui::FromLocalPath(path)));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.View(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame.View(), &drop);
}

}  // namespace

class LightCheckTest : public QObject {
    Q_OBJECT

  private slots:
    void everyWayIntoOpenShowsTheCheck_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("menu") << static_cast<int>(Way::Menu);
        QTest::newRow("command line") << static_cast<int>(Way::CommandLine);
        QTest::newRow("drop") << static_cast<int>(Way::Drop);
    }
    void everyWayIntoOpenShowsTheCheck() {
        QFETCH(int, way);
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        OpenEveryWay(frame, files, files.selection, static_cast<Way>(way), 3);
        // Still there once the window is shown and every event the open posted is done; the
        // message pane keeps its idle text.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QLabel* lights = frame.Panel()->Text(SidePanel::Part::Lights);
        QTRY_VERIFY(lights->text().startsWith(QStringLiteral("光源 3 個\n全体の条件数 ")));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY2(lights->text().startsWith(QStringLiteral("光源 3 個\n全体の条件数 ")),
                 qPrintable(lights->text()));
        QCOMPARE(frame.statusBar()->currentMessage(), QString());
    }

    // A selection that Open refuses without a box (here with a true-normal file, which makes it
    // invalid as a whole) says why in the status bar, the file first, and whole in its tip.
    // (The menu's dialog hands the same list to the same Open, whose message the core's tests
    // check; its typed names are what the dialog's own model lets through.)
    void everyWayIntoOpenNamesARefusedFile_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("command line") << static_cast<int>(Way::CommandLine);
        QTest::newRow("drop") << static_cast<int>(Way::Drop);
    }
    void everyWayIntoOpenNamesARefusedFile() {
        QFETCH(int, way);
        SceneFiles files(kW, kH, 3);
        QFile truth(files.dir.filePath(QStringLiteral("scene.64.48.gtnormal.tev")));
        QVERIFY(truth.open(QIODevice::WriteOnly));
        truth.close();
        std::vector<std::string> paths = files.selection;
        paths.push_back(truth.fileName().toStdString());
        CMainFrame frame(kW, kH);
        OpenEveryWay(frame, files, paths, static_cast<Way>(way), 0);
        // The message pane keeps it short; the panel holds the whole reason.
        QTRY_VERIFY2(
            frame.Panel()
                ->Text(SidePanel::Part::Report)
                ->text()
                .startsWith(QStringLiteral(
                    "開けませんでした: scene.64.48.gtnormal.tev が選択全体を無効にします")),
            qPrintable(frame.Panel()->Text(SidePanel::Part::Report)->text()));
        QCOMPARE(frame.Workspace().m_pairCount, 0);
        QVERIFY(frame.statusBar()->currentMessage().startsWith(QStringLiteral("開けませんでした")));
        QVERIFY(frame.statusBar()->currentMessage().size() <
                frame.Panel()->Text(SidePanel::Part::Report)->text().size());
    }

  private:
    // Opens the paths by the menu's dialog, the command line or a drop, with no box in between.
    static void OpenEveryWay(CMainFrame& frame, SceneFiles& files,
                             const std::vector<std::string>& paths, Way way, int pairs) {
        frame.WindowLayer().SetDialogFolder(files.dir.path());
        ModalAnswers answers;
        if (way == Way::Menu) AnswerOpenDialog(answers, paths);
        answers.Run([&] {
            switch (way) {
                case Way::Menu:
                    frame.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&frame));
                    frame.Action(57601)->trigger();
                    break;
                case Way::CommandLine:
                    frame.OpenFilesWhenShown(paths);
                    frame.show();
                    break;
                case Way::Drop:
                    frame.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&frame));
                    Drop(frame, paths);
                    break;
            }
            if (pairs > 0) {
                QTRY_COMPARE(frame.Workspace().m_pairCount, pairs);
            } else {  // the open runs from the event loop: wait for its refusal
                QTRY_VERIFY(frame.statusBar()->currentMessage().startsWith(
                    QStringLiteral("開けませんでした: ")));
            }
        });
        QVERIFY(answers.messages.isEmpty());  // no box: the check waits for nobody
    }
};

QTEST_MAIN(LightCheckTest)
#include "light_check_test.moc"
