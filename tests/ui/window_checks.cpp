#include "window_checks.h"

#include <QtTest>

#include "ui/main_frame.h"
#include "ui/tevra_view_widget.h"

void CheckWholePictureInView(CMainFrame& frame) {
    tevra::CTevraView& workspace = frame.Workspace();
    const int w = workspace.m_width;
    const int h = workspace.m_height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &workspace.m_displayBits[4 * (static_cast<std::size_t>(y) * w + x)];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(128 + (y >> 8) * 64 + (x >> 8) * 16);
            p[3] = 0;
        }
    workspace.m_displayMode = workspace.MODE_SHADING;
    workspace.m_modeReady[workspace.MODE_SHADING] = 1;
    frame.View()->update();
    QApplication::processEvents();
    // The whole window, so that a bar lying over the view shows in the picture.
    const QImage shot = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = frame.View()->mapTo(&frame, QPoint(0, 0));
    QVERIFY2(origin.x() >= 0 && origin.y() >= 0 && origin.x() + w <= shot.width() &&
                 origin.y() + h <= shot.height(),
             "the picture reaches beyond the window");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p =
                &workspace.m_displayBits[4 * (static_cast<std::size_t>(y) * w + x)];
            const QRgb expected = qRgb(p[2], p[1], p[0]);
            if (shot.pixel(origin.x() + x, origin.y() + y) != expected)
                QFAIL(qPrintable(
                    QStringLiteral("pixel (%1, %2) of the picture is not in view").arg(x).arg(y)));
        }
}
