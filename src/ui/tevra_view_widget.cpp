/*
 * Paints either the workspace's display picture or, while a progress display is active, the last
 * progress image with its text line. Both go through ToImage and DrawScaled, so they share one
 * scale. Pointer moves are converted to picture pixels and key presses to zoom or view keys, and
 * both are passed to handlers that may be unset. The widget itself doesn't act on them.
 */
#include "ui/tevra_view_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/view_zoom.h"

CTevraViewWidget::CTevraViewWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // area itself before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events would arrive only while a button is held, and the pixel under
    // a hovering pointer would go unreported.
    setMouseTracking(true);
}

QSize CTevraViewWidget::PictureSize() const {
    if (!m_workspace) return {640, 480};
    return {m_workspace->m_width, m_workspace->m_height};
}

void CTevraViewWidget::SetScale(double scale) {
    m_scale = scale;
    update();
}

QPoint CTevraViewWidget::PixelAt(QPoint point) const {
    // The leading :: selects the free function; a plain PixelAt would find this member instead.
    return ::PixelAt(point, PictureSize(), m_scale);
}

void CTevraViewWidget::DrawScaled(QPainter& painter, const QImage& image) const {
    if (m_scale == 1) {
        painter.drawImage(0, 0, image);
        return;
    }
    // Enlarged pixels stay sharp squares; a reduced picture is averaged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_scale < 1);
    painter.drawImage(QRect(QPoint(0, 0), ScaledSize(image.size(), m_scale)), image);
}

void CTevraViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_pointerHandler) m_pointerHandler(PixelAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CTevraViewWidget::leaveEvent(QEvent* event) {
    // Leaving reports a position outside every picture, so the receiver can tell that no pixel is
    // under the pointer.
    if (m_pointerHandler) m_pointerHandler(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}

void CTevraViewWidget::OnInitialUpdate() {
    if (m_workspace) m_workspace->UpdateStatusPane();
}

QSize CTevraViewWidget::sizeHint() const { return ScaledSize(PictureSize(), m_scale); }

// Copies the picture into an image that owns its pixels, so bits need not outlive the call. The
// source has four bytes per pixel in the order blue, green, red and one ignored byte, with the top
// row first. At width 640, row 2 starts at byte 2 × 640 × 4 = 5120, and the bytes 10, 20, 30
// become red 30, green 20, blue 10.
QImage CTevraViewWidget::ToImage(const std::uint8_t* bits, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* source = bits + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, source += 4) row[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

void CTevraViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_progressActive) {
        painter.fillRect(rect(), Qt::white);
        DrawScaled(painter, m_progressImage);
        // The line sits on its own white band, as text drawn with an opaque background.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_progressLine);
        return;
    }
    painter.fillRect(rect(), palette().color(QPalette::Base));
    OnDraw(painter);
}

void CTevraViewWidget::OnDraw(QPainter& painter) {
    if (!m_workspace || !m_workspace->IsUsable()) return;
    const int mode = m_workspace->m_displayMode;
    // The range test comes first because the mode is used as an index; a mode without a result
    // leaves the plain background.
    if (mode < 0 || mode >= m_workspace->m_modeReadyCount ||
        !m_workspace->m_modeReady[static_cast<std::size_t>(mode)])
        return;
    DrawScaled(painter, ToImage(m_workspace->m_displayBits.data(), m_workspace->m_width,
                                m_workspace->m_height));
}

void CTevraViewWidget::DrawProgress(const tevra::ProgressFrame& frame) {
    // Without picture bits the image is null, which draws nothing, and the text line appears alone
    // on white.
    m_progressImage =
        frame.displayBits ? ToImage(frame.displayBits, frame.width, frame.height) : QImage();
    m_progressLine = QString::fromStdString(frame.line);
    m_progressActive = true;
    // repaint() paints before it returns, whereas update() would only queue the event behind the
    // running computation.
    repaint();
}

void CTevraViewWidget::keyPressEvent(QKeyEvent* event) {
    // Alt, Alt combinations and F10 belong to the menu bar, not to the view.
    const bool menuKey = event->key() == Qt::Key_Alt || event->key() == Qt::Key_F10 ||
                         (event->modifiers() & Qt::AltModifier);
    if (menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) && m_zoomHandler) {
        const int pressed = event->key();
        // Plus often shares a key with the equals sign, so Ctrl and = zooms in without Shift.
        if (pressed == Qt::Key_Plus || pressed == Qt::Key_Equal) return m_zoomHandler(ZoomKey::In);
        if (pressed == Qt::Key_Minus) return m_zoomHandler(ZoomKey::Out);
        if (pressed == Qt::Key_0) return m_zoomHandler(ZoomKey::Actual);
        if (pressed == Qt::Key_F) return m_zoomHandler(ZoomKey::Fit);
    }
    // Keys other than the two arrows are still reported, as Other, including Ctrl combinations
    // that matched no zoom key.
    tevra::ViewKey key = tevra::ViewKey::Other;
    if (event->key() == Qt::Key_Up) key = tevra::ViewKey::Up;
    if (event->key() == Qt::Key_Down) key = tevra::ViewKey::Down;
    if (m_keyHandler) m_keyHandler(key);
    // The base class ignores the event, which lets it travel on to the parent widget.
    QWidget::keyPressEvent(event);
}
