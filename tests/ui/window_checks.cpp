#include "window_checks.h"

#include <QScrollBar>
#include <QtTest>

#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"
#include "ui/view_scroller.h"

namespace {

void FillPattern(tevra::CTevraView& workspace) {
    const int w = workspace.m_width;
    for (int y = 0; y < workspace.m_height; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &workspace.m_displayBits[4 * (static_cast<std::size_t>(y) * w + x)];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(128 + (y >> 8) * 64 + (x >> 8) * 16);
            p[3] = 0;
        }
    workspace.m_displayMode = workspace.MODE_SHADING;
    workspace.m_modeReady[workspace.MODE_SHADING] = 1;
}

QRgb PictureAt(const tevra::CTevraView& workspace, int x, int y) {
    const std::uint8_t* p =
        &workspace.m_displayBits[4 * (static_cast<std::size_t>(y) * workspace.m_width + x)];
    return qRgb(p[2], p[1], p[0]);
}

// Compares the part of the picture that the viewport shows, in a grab of the whole window.
// Marks the compared pixels in seen. False (and a failed test) at the first wrong pixel.
bool CompareVisiblePart(CMainFrame& frame, std::vector<bool>& seen) {
    tevra::CTevraView& workspace = frame.Workspace();
    frame.View()->update();
    QApplication::processEvents();
    const QImage shot = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QWidget* viewport = frame.Scroller()->viewport();
    const QPoint corner = viewport->mapTo(&frame, QPoint(0, 0));
    const QPoint offset = frame.View()->mapTo(viewport, QPoint(0, 0));  // zero or negative
    const int scale = qRound(shot.devicePixelRatio());
    for (int vy = 0; vy < viewport->height(); ++vy)
        for (int vx = 0; vx < viewport->width(); ++vx) {
            const int x = vx - offset.x();
            const int y = vy - offset.y();
            if (x >= workspace.m_width || y >= workspace.m_height) continue;
            // A scaled screen has several device pixels to a pixel of the picture.
            const QPoint at = (corner + QPoint(vx, vy)) * scale;
            if (!shot.rect().contains(at) || shot.pixel(at) != PictureAt(workspace, x, y)) {
                QTest::qFail(qPrintable(QStringLiteral("pixel (%1, %2) of the picture is not in "
                                                       "view")
                                            .arg(x)
                                            .arg(y)),
                             __FILE__, __LINE__);
                return false;
            }
            seen[static_cast<std::size_t>(y) * workspace.m_width + x] = true;
        }
    return true;
}

}  // namespace

void CheckWholePictureInView(CMainFrame& frame) {
    tevra::CTevraView& workspace = frame.Workspace();
    FillPattern(workspace);
    std::vector<bool> seen(static_cast<std::size_t>(workspace.m_width) * workspace.m_height);
    if (!CompareVisiblePart(frame, seen)) return;
    const auto missing = std::count(seen.begin(), seen.end(), false);
    QVERIFY2(missing == 0,
             qPrintable(QStringLiteral("%1 pixels of the picture are not in view").arg(missing)));
}

void CheckWholePictureByScrolling(CMainFrame& frame) {
    tevra::CTevraView& workspace = frame.Workspace();
    FillPattern(workspace);
    std::vector<bool> seen(static_cast<std::size_t>(workspace.m_width) * workspace.m_height);
    QScrollBar* across = frame.Scroller()->horizontalScrollBar();
    QScrollBar* down = frame.Scroller()->verticalScrollBar();
    // Steps of one page, and the far end in each direction.
    auto positions = [](QScrollBar* bar) {
        std::vector<int> values;
        for (int v = bar->minimum(); v < bar->maximum(); v += std::max(1, bar->pageStep()))
            values.push_back(v);
        values.push_back(bar->maximum());
        return values;
    };
    for (int y : positions(down))
        for (int x : positions(across)) {
            down->setValue(y);
            across->setValue(x);
            if (!CompareVisiblePart(frame, seen)) return;
        }
    const auto missing = std::count(seen.begin(), seen.end(), false);
    QVERIFY2(
        missing == 0,
        qPrintable(QStringLiteral("%1 pixels of the picture never came into view").arg(missing)));
}
