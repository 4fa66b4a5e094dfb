// Files dropped on the window open as the same selection from the open dialog would.
#include <QLabel>
#include <QMimeData>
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

QList<QUrl> Urls(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(tevra::ui::FromLocalPath(path)));
    return urls;
}

// A drag over the view and its drop, as the window system delivers them; whether the window
// took the drag.
bool DragAndDrop(CMainFrame& frame, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWidget* target = frame.View();
    const QPointF at(2, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace

class DropTest : public QObject {
    Q_OBJECT

  private slots:
    void droppedFilesOpenAsTheDialogsSelection() {
        SceneFiles files(kW, kH, 3);
        CMainFrame frame(kW, kH);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The dialog's selection comes in any order; the drop gives the files backwards.
        std::vector<std::string> backwards(files.selection.rbegin(), files.selection.rend());
        ModalAnswers answers;
        answers.Run([&] {
            QVERIFY(DragAndDrop(frame, Urls(backwards)));
            QTRY_COMPARE(frame.Workspace().m_pairCount, 3);
        });
        QVERIFY(answers.messages.isEmpty());
        QCOMPARE(frame.ImagePane()->text(), QStringLiteral("   1/   3"));

        CMainFrame chosen(kW, kH);
        chosen.OpenFiles(backwards);
        QCOMPARE(chosen.Workspace().m_displayBits, frame.Workspace().m_displayBits);
        // The next dialog starts in the folder of the drop.
        QCOMPARE(frame.WindowLayer().DialogFolder(), chosen.WindowLayer().DialogFolder());
    }

    void aMissingDroppedFileIsReportedByName() {
        SceneFiles files(kW, kH, 3);
        QVERIFY(QFile::remove(QString::fromStdString(files.selection.back())));
        CMainFrame frame(kW, kH);
        ModalAnswers answers;
        answers.Run([&] {
            QVERIFY(DragAndDrop(frame, Urls(files.selection)));
            QTRY_COMPARE(answers.messages.size(), 1);
        });
        QVERIFY(answers.messages.front().contains(
            QFileInfo(QString::fromStdString(files.selection.back())).fileName()));
        QCOMPARE(frame.Workspace().m_pairCount, 0);
    }

    void dragsOfOtherThingsAreRefused() {
        CMainFrame frame(kW, kH);
        QVERIFY(!DragAndDrop(frame, {}));
        QVERIFY(!DragAndDrop(frame, {QUrl(QStringLiteral("https://example.org/a.bmp"))}));
        QMimeData text;
        text.setText(QStringLiteral("/tmp/a.bmp"));
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame.View(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
