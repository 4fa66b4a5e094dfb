// The window opens sets of any picture size: a folder or files of another size bring a new
// workspace of that size, and the view follows it.
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/command_ids.h"
#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"
#include "ui/view_scroller.h"

using namespace tevra::ui;

// Opens generated sets whose picture size differs from that of the frame's current workspace, by
// path, through the open dialog and through the folder command, and checks that the frame then
// works at the new size. An open can replace the workspace object, so the tests ask the frame for
// it again at each check and hold no reference across an open. Dialogs and boxes are answered by
// ModalAnswers while the triggering call waits.
class OpenAnySizeTest : public QObject {
    Q_OBJECT

  private slots:
    void aFolderOfAnotherSizeReplacesTheWorkspace() {
        SceneFiles large(61, 51, 4);
        SceneFiles small(8, 6, 3);
        CMainFrame frame(8, 6);
        // Not the default of 500, so finding 9 after the open proves that the setting was carried
        // into the new workspace.
        frame.Workspace().m_iterations = 9;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // Kept only to compare addresses; it must not be dereferenced after the open.
        const tevra::CTevraView* before = &frame.Workspace();

        frame.OpenFiles({large.dir.path().toStdString()});
        QVERIFY(&frame.Workspace() != before);
        QCOMPARE(frame.Workspace().m_width, 61);
        QCOMPARE(frame.Workspace().m_height, 51);
        QCOMPARE(frame.Workspace().m_pairCount, 4);
        QCOMPARE(frame.Workspace().m_iterations, 9);
        // Pair 1 of 4, each number padded to four places.
        QCOMPARE(frame.ImagePane()->text(), QStringLiteral("   1/   4"));
        QCOMPARE(frame.View()->minimumSize(), ScaledSize61x51(frame.Scroller()->Scale()));
        // The new workspace runs the commands.
        ModalAnswers report;
        // The command ends with one message box, which Run confirms so that trigger() can return.
        report.Run([&] { frame.Action(ID_COMPUTE)->trigger(); });
        QCOMPARE(report.messages.size(), 1);
        QVERIFY(
            frame.Workspace().m_modeReady[static_cast<std::size_t>(frame.Workspace().MODE_NORMAL)]);

        // Back to the first size, chosen in the open dialog.
        ModalAnswers answers;
        // Several names go into the one edit, each in quotes and parted by spaces. Full paths are
        // typed, since the dialog has not been pointed at the set's folder.
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QStringList names;
            for (const std::string& path : small.selection)
                names.append(QLatin1Char('"') + QString::fromStdString(path) + QLatin1Char('"'));
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(names.join(' '));
            // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call
            // is virtual and still reaches the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        answers.Run([&] { frame.Action(ID_FILE_OPEN)->trigger(); });
        QCOMPARE(frame.Workspace().m_width, 8);
        QCOMPARE(frame.Workspace().m_pairCount, 3);
        QCOMPARE(frame.View()->minimumSize().width() >= 8, true);
    }

    void openFolderAsksForAFolder() {
        SceneFiles set(12, 10, 3);
        CMainFrame frame(8, 6);
        ModalAnswers answers;
        // Starts as a mode other than the expected one, so the check also fails if the answer
        // never ran.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            mode = dialog->fileMode();
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(set.dir.path());
            static_cast<QDialog*>(dialog)->accept();
        });
        answers.Run([&] { frame.Action(ID_FILE_OPEN_FOLDER)->trigger(); });
        QCOMPARE(mode, QFileDialog::Directory);
        QCOMPARE(frame.Workspace().m_width, 12);
        QCOMPARE(frame.Workspace().m_pairCount, 3);
    }

  private:
    // Rounds each side on its own to the nearest pixel, halves away from zero: at scale 0.5, 30.5
    // × 25.5 becomes 31 × 26.
    static QSize ScaledSize61x51(double scale) {
        return {static_cast<int>(std::lround(61 * scale)),
                static_cast<int>(std::lround(51 * scale))};
    }
};

QTEST_MAIN(OpenAnySizeTest)
#include "open_any_size_test.moc"
