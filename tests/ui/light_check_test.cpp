// The light-set check in the status bar after every way into Open: the menu's dialog, the files
// of the command line and files dropped on the window.
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QtTest>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/main_frame.h"
#include "ui/qt_window_layer.h"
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
        frame.WindowLayer().SetDialogFolder(files.dir.path());
        ModalAnswers answers;
        if (static_cast<Way>(way) == Way::Menu) AnswerOpenDialog(answers, files.selection);
        answers.Run([&] {
            switch (static_cast<Way>(way)) {
                case Way::Menu:
                    frame.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&frame));
                    frame.Action(57601)->trigger();
                    break;
                case Way::CommandLine:
                    frame.OpenFilesWhenShown(files.selection);
                    frame.show();
                    break;
                case Way::Drop:
                    frame.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&frame));
                    Drop(frame, files.selection);
                    break;
            }
            QTRY_COMPARE(frame.Workspace().m_pairCount, 3);
        });
        QVERIFY(answers.messages.isEmpty());  // no box: the check waits for nobody
        // Still there once the events of the open and of the window's first showing are done.
        QTest::qWait(50);
        QVERIFY2(frame.statusBar()->currentMessage().startsWith(QStringLiteral("光源の確認: ")),
                 qPrintable(frame.statusBar()->currentMessage()));
    }
};

QTEST_MAIN(LightCheckTest)
#include "light_check_test.moc"
