// Files dropped on the main frame: the same selection as from the open dialog.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "ui/main_frame.h"

namespace {

// The local files of a drag, in its order; empty when anything else is dragged along.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        paths.push_back(tevra::ui::ToLocalPath(url.toLocalFile()));
    }
    return paths;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_busy && !DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = DroppedFiles(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // From the event loop, as the files of the command line: the drag source waits for the drop
    // to end, and a message box about the files must not open inside it.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] { OpenFiles(paths); });
}
