#include "ui/qt_window_layer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include "ui/command_ids.h"
#include "ui/dialog_filters.h"
#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"

namespace tevra::ui {

std::string ToLocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromLocalPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

namespace {

// Drops the user's input to every window of the program while it lives, except the stop: Esc
// and the frame's stop button.
class InputBlocker : public QObject {
  public:
    explicit InputBlocker(CMainFrame& frame) : m_frame(frame) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (OnStopButton(event)) return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_frame.RequestStop();
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::TabletRelease:
            case QEvent::NativeGesture:
                return true;
            default:
                return false;
        }
    }

  private:
    // A mouse event over the visible stop button, whether sent to the button or to the window
    // that Qt hands it on from.
    bool OnStopButton(QEvent* event) const {
        const QPushButton* button = m_frame.StopButton();
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                break;
            default:
                return false;
        }
        if (!button || !button->isVisible()) return false;
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        return button->rect().contains(button->mapFromGlobal(at));
    }

    CMainFrame& m_frame;
};

}  // namespace

QtWindowLayer::CursorPause::CursorPause(int depth) : m_depth(depth) {
    for (int i = 0; i < m_depth; ++i) QApplication::restoreOverrideCursor();
}

QtWindowLayer::CursorPause::~CursorPause() {
    for (int i = 0; i < m_depth; ++i) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtWindowLayer::ShowMessage(const std::string& text, MessageKind kind) {
    // The window is going away: a box would only hold the close for a result nobody sees.
    if (m_frame.IsClosing()) return;
    CursorPause pause(m_waitDepth);
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Warning : QMessageBox::Information,
                    QString::fromUtf8(kAppTitle), QString::fromStdString(text), QMessageBox::Ok,
                    &m_frame);
    box.setDefaultButton(QMessageBox::Ok);
    if (kind == MessageKind::Report) m_frame.KeepReport(box.text());
    box.exec();
}

std::optional<std::vector<std::string>> QtWindowLayer::RunOpenDialog(
    const OpenDialogRequest& request) {
    CursorPause pause(m_waitDepth);
    QFileDialog dialog(&m_frame, QString::fromStdString(request.title), m_folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(ToQtNameFilters(request.filter));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(ToLocalPath(path));
    if (!paths.empty()) m_folder = QFileInfo(dialog.selectedFiles().front()).absolutePath();
    return paths;
}

std::optional<std::string> QtWindowLayer::RunSaveDialog(const SaveDialogRequest& request) {
    CursorPause pause(m_waitDepth);
    QFileDialog dialog(&m_frame, QString::fromStdString(request.title), m_folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(ToQtNameFilters(request.filter));
    // Added when the typed name has no extension; the dialog asks before replacing a file.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    dialog.selectFile(QString::fromStdString(request.proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    m_folder = QFileInfo(path).absolutePath();
    return ToLocalPath(path);
}

void QtWindowLayer::BeginWaitCursor() {
    ++m_waitDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtWindowLayer::EndWaitCursor() {
    if (m_waitDepth == 0) return;
    --m_waitDepth;
    QApplication::restoreOverrideCursor();
}

void QtWindowLayer::SetModeRadio(int first, int last, int position) {
    m_frame.CheckMenuRadio(first, last, position);
}

void QtWindowLayer::SetStatusPaneText(int pane, const std::string& text) {
    m_frame.SetPaneText(pane, QString::fromStdString(text));
}

void QtWindowLayer::InvalidateView(bool) {
    // The view always paints its whole area, so erasing first changes nothing. The next paint
    // shows the display picture again, also over a progress display.
    CTevraViewWidget* view = m_frame.View();
    if (!view) return;
    view->EndProgress();
    view->PictureChanged();
    m_frame.ShowStopButton(false);
    view->update();
}

void QtWindowLayer::DrawProgress(const ProgressFrame& frame) {
    CTevraViewWidget* view = m_frame.View();
    if (!view) return;
    view->DrawProgress(frame);
    m_frame.ShowProgress(frame.iteration, m_frame.Workspace().m_iterations);
    {
        // The window stays alive and no command can start. The window system's close request
        // counts as user input for Qt, so input is not held back but dropped here: held back,
        // the request would only come once the run is over, to a window blocked by its report.
        InputBlocker blocker(m_frame);
        QCoreApplication::processEvents();
    }
}

bool QtWindowLayer::StopRequested() { return m_frame.IsStopRequested(); }

bool QtWindowLayer::ReportProgress(int done, int total) {
    m_frame.ShowProgress(done, total);
    {
        InputBlocker blocker(m_frame);
        QCoreApplication::processEvents();
    }
    return m_frame.IsStopRequested();
}

}  // namespace tevra::ui
