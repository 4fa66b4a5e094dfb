// The dialogs of the window layer: message boxes, the open dialog, the save dialogs, the wait
// cursor, and the command line's way into Open.
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "modal_answers.h"
#include "scene_files.h"
#include "ui/main_frame.h"
#include "ui/qt_window_layer.h"

using namespace tevra::ui;

namespace {

constexpr int kW = 8;
constexpr int kH = 6;

QString Quoted(const std::vector<std::string>& paths) {
    QStringList names;
    for (const std::string& path : paths)
        names.append(QLatin1Char('"') + QFileInfo(QString::fromStdString(path)).fileName() +
                     QLatin1Char('"'));
    return names.join(QLatin1Char(' '));
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void messageBoxesHaveOnlyOk_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("error") << static_cast<int>(tevra::MessageKind::Error);
        QTest::newRow("report") << static_cast<int>(tevra::MessageKind::Report);
    }
    void messageBoxesHaveOnlyOk() {
        QFETCH(int, kind);
        CMainFrame frame(kW, kH);
        ModalAnswers answers;
        QMessageBox::StandardButtons buttons;
        QString title;
        answers.Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            buttons = box->standardButtons();
            title = box->windowTitle();
            ModalAnswers::Close(modal);
        });
        answers.Run([&] {
            frame.WindowLayer().ShowMessage("光源方向がおかしなことになっています",
                                            static_cast<tevra::MessageKind>(kind));
        });
        QCOMPARE(answers.messages,
                 QStringList{QStringLiteral("光源方向がおかしなことになっています")});
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(title, QStringLiteral("Tevra"));
    }

    void waitCursorNestsAndLiftsForMessages() {
        CMainFrame frame(kW, kH);
        QtWindowLayer& layer = frame.WindowLayer();
        {
            tevra::WaitCursor outer(layer);
            {
                tevra::WaitCursor inner(layer);
                QVERIFY(QApplication::overrideCursor());
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
                ModalAnswers answers;
                bool arrowOverBox = false;
                answers.Then([&](QWidget* modal) {
                    arrowOverBox = QApplication::overrideCursor() == nullptr;
                    ModalAnswers::Close(modal);
                });
                answers.Run([&] { layer.ShowMessage("x", tevra::MessageKind::Report); });
                QVERIFY(arrowOverBox);
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            QVERIFY(QApplication::overrideCursor());
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(layer.WaitDepth(), 0);
    }

    void openDialogSelectsSeveralFiles() {
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        frame.WindowLayer().SetDialogFolder(files.dir.path());
        ModalAnswers answers;
        QString title;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            mode = dialog->fileMode();
            // Typed into the name field, as a user picks several files by name.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(Quoted(files.selection));
            static_cast<QDialog*>(dialog)->accept();
        });
        answers.Run([&] { frame.Action(57601)->trigger(); });
        QCOMPARE(title, QStringLiteral("光源ファイルと画像ファイルを開きます"));
        // The window opens sets of every picture size, so its first filter shows them all.
        QCOMPARE(filters,
                 (QStringList{
                     QStringLiteral("読み込むべきファイル (*.*.*.*.uchar.img.tev *.*.light.tev)"),
                     QStringLiteral("全てのTevraファイル (*.tev)"),
                     QStringLiteral("全てのファイル (*.*)")}));
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QCOMPARE(frame.Workspace().m_pairCount, 3);
        QCOMPARE(frame.Workspace().m_baseName, std::string("scene"));
    }

    void cancelledOpenChangesNothing() {
        CMainFrame frame(kW, kH);
        ModalAnswers answers;
        answers.Run([&] { frame.Action(57601)->trigger(); });
        QCOMPARE(answers.unexpected, 1);  // the open dialog, cancelled
        QCOMPARE(frame.Workspace().m_pairCount, 0);
        QCOMPARE(frame.Workspace().m_modeReady[0], std::uint8_t{0});
    }

    void saveDialogProposesNameAddsExtensionAndAsksBeforeReplacing() {
        QTemporaryDir dir;
        CMainFrame frame(kW, kH);
        frame.WindowLayer().SetDialogFolder(dir.path());
        tevra::SaveDialogRequest request;
        request.title = "アルベド画像ファイルを保存します";
        request.filter = "画像ファイル (*.bmp)|*.bmp|全てのファイル (*.*)|*.*||";
        request.defaultExtension = "bmp";
        request.proposedName = "scene-albedo-color.bmp";

        ModalAnswers answers;
        QString title;
        QStringList filters;
        QString suffix;
        QString proposed;
        bool confirms = false;
        answers.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite) &&
                       dialog->acceptMode() == QFileDialog::AcceptSave;
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("typed"));
            static_cast<QDialog*>(dialog)->accept();
        });
        std::optional<std::string> chosen;
        answers.Run([&] { chosen = frame.WindowLayer().RunSaveDialog(request); });
        QCOMPARE(title, QStringLiteral("アルベド画像ファイルを保存します"));
        QCOMPARE(filters, (QStringList{QStringLiteral("画像ファイル (*.bmp)"),
                                       QStringLiteral("全てのファイル (*.*)")}));
        QCOMPARE(suffix, QStringLiteral("bmp"));
        QCOMPARE(proposed, QStringLiteral("scene-albedo-color.bmp"));
        QVERIFY(confirms);
        QVERIFY(chosen);
        QCOMPARE(FromLocalPath(*chosen), dir.filePath(QStringLiteral("typed.bmp")));

        // An existing file: the dialog asks before it is replaced.
        QFile existing(dir.filePath(QStringLiteral("scene-albedo-color.bmp")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        ModalAnswers replace;
        bool asked = false;
        replace.Then([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); })
            .Then([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                asked = box != nullptr;
                if (box) box->button(QMessageBox::Yes)->click();
            });
        replace.Run([&] { chosen = frame.WindowLayer().RunSaveDialog(request); });
        QVERIFY(asked);
        QVERIFY(chosen);
        QCOMPARE(FromLocalPath(*chosen), existing.fileName());
    }

    void cancelledSaveGivesNothing() {
        CMainFrame frame(kW, kH);
        ModalAnswers answers;
        std::optional<std::string> chosen = std::string("x");
        answers.Run([&] {
            chosen = frame.WindowLayer().RunSaveDialog({"t", "*.bmp|*.bmp||", "bmp", "a.bmp"});
        });
        QVERIFY(!chosen);
    }

    void unreadableFileIsReportedByName() {
        SceneFiles files(kW, kH, 3);
        // Cut one image short: the box names the file, nothing is loaded.
        const QString image = QString::fromStdString(files.selection.front());
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(10));
        file.close();
        CMainFrame frame(kW, kH);
        ModalAnswers answers;
        answers.Run([&] { frame.OpenFiles(files.selection); });
        QCOMPARE(answers.messages.size(), 1);
        QVERIFY2(answers.messages[0].contains(QFileInfo(image).fileName()),
                 qPrintable(answers.messages[0]));
        QCOMPARE(frame.Workspace().m_pairCount, 0);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
