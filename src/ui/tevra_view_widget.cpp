/*
 * Paints the workspace's picture at a chosen scale and passes keys and pointer positions to
 * handlers. A paint shows either the refinement progress, while that is active, or the display
 * picture, which is converted on first use and kept until PictureChanged drops it. Both go through
 * DrawScaled, which copies, averages or enlarges according to the scale. PictureOrigin is shared
 * by drawing and by pixel lookup, so the pixel reported is the one seen under the pointer. Whoever
 * changes the display bits must call PictureChanged, or the old conversion stays on the screen.
 */
#include "ui/tevra_view_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/view_zoom.h"

CTevraViewWidget::CTevraViewWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips erasing the background, so paintEvent has to fill each exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves arrive with no button pressed, which the pointer handler relies on.
    setMouseTracking(true);
}

QSize CTevraViewWidget::PictureSize() const {
    // A placeholder size, used until a workspace is set.
    if (!m_workspace) return {640, 480};
    return {m_workspace->m_width, m_workspace->m_height};
}

void CTevraViewWidget::SetScale(double scale, bool centred) {
    // Only the averaged copy depends on the scale; the converted picture stays valid. Changing
    // just the centring keeps both.
    if (scale != m_scale) m_reduced = QImage();
    m_scale = scale;
    m_centred = centred;
    update();
}

QPoint CTevraViewWidget::PictureOrigin() const {
    if (!m_centred) return {0, 0};
    const QSize scaled = ScaledSize(PictureSize(), m_scale);
    // A scaled width of 600 in a view 800 wide starts at 100. A picture larger than the view
    // starts at 0, since a negative origin would put its left or top edge out of reach.
    return {std::max(0, (width() - scaled.width()) / 2),
            std::max(0, (height() - scaled.height()) / 2)};
}

QPoint CTevraViewWidget::PixelAt(QPoint point) const {
    // The leading :: selects the free function; without it the member would be found instead.
    return ::PixelAt(point - PictureOrigin(), PictureSize(), m_scale);
}

void CTevraViewWidget::DrawScaled(QPainter& painter, const QImage& image, const QRect& exposed) {
    const QPoint origin = PictureOrigin();
    if (m_scale == 1) {
        const QRect part = exposed.translated(-origin).intersected(image.rect());
        if (!part.isEmpty()) painter.drawImage(part.topLeft() + origin, image, part);
        return;
    }
    const QSize scaled = ScaledSize(image.size(), m_scale);
    // The address test limits the cache to the display picture. A progress image is smoothed while
    // drawing, so it never overwrites m_reduced.
    if (m_scale < 1) {
        // A reduced picture is averaged, once per scale rather than at every paint.
        if (&image == &m_picture) {
            // An emptied cache has no size and so fails this comparison, which is how a new
            // picture or scale leads to a new average.
            if (m_reduced.size() != scaled)
                m_reduced = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QRect part = exposed.translated(-origin).intersected(m_reduced.rect());
            if (!part.isEmpty()) painter.drawImage(part.topLeft() + origin, m_reduced, part);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(origin, scaled), image);
        return;
    }
    // Enlarged pixels stay sharp squares; only the picture's pixels under the exposed area are
    // drawn.
    const QRect target = exposed.intersected(QRect(origin, scaled));
    if (target.isEmpty()) return;
    // Rounding outwards includes pixels that are only partly exposed. At scale 3 with origin 0, a
    // target from 4 to 10 gives x0 = floor(4 / 3) = 1 and x1 = ceil(11 / 3) = 4: source columns 1
    // to 3, drawn from 3 to 12. The + 1 is there because right() is the last column inside the
    // rectangle.
    const int x0 = static_cast<int>(std::floor((target.left() - origin.x()) / m_scale));
    const int y0 = static_cast<int>(std::floor((target.top() - origin.y()) / m_scale));
    const int x1 = std::min(
        image.width(), static_cast<int>(std::ceil((target.right() + 1 - origin.x()) / m_scale)));
    const int y1 = std::min(
        image.height(), static_cast<int>(std::ceil((target.bottom() + 1 - origin.y()) / m_scale)));
    const QRect source(x0, y0, x1 - x0, y1 - y0);
    // Computed from whole source pixels, not from the target, so the squares keep their place
    // whichever part is exposed. What sticks out is cut by the clip set in paintEvent.
    const QRectF drawn(origin.x() + x0 * m_scale, origin.y() + y0 * m_scale,
                       source.width() * m_scale, source.height() * m_scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(drawn, image, source);
}

void CTevraViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_pointerHandler) m_pointerHandler(PixelAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void CTevraViewWidget::leaveEvent(QEvent* event) {
    if (m_pointerHandler) m_pointerHandler(QPoint(-1, -1));
    QWidget::leaveEvent(event);
}

void CTevraViewWidget::OnInitialUpdate() {
    if (m_workspace) m_workspace->UpdateStatusPane();
}

QSize CTevraViewWidget::sizeHint() const { return ScaledSize(PictureSize(), m_scale); }

QImage CTevraViewWidget::ToImage(const std::uint8_t* bits, int width, int height) {
    // The image owns its memory, so the source bytes may change once this returns.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Widening before the multiplication keeps the offset of a large picture from overflowing
        // int.
        const std::uint8_t* source = bits + static_cast<std::size_t>(y) * width * 4;
        // Bytes 10, 20, 30 become red 30, green 20, blue 10. The fourth byte is not read; qRgb
        // sets full opacity.
        for (int x = 0; x < width; ++x, source += 4) row[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

void CTevraViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Progress covers the whole widget whatever was exposed, and returns before the display
    // picture is touched.
    if (m_progressActive) {
        painter.fillRect(rect(), Qt::white);
        DrawScaled(painter, m_progressImage, rect());
        // The line sits on its own white band, as text drawn with an opaque background.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_progressLine);
        return;
    }
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setClipRect(event->rect());
    OnDraw(painter, event->rect());
}

void CTevraViewWidget::OnDraw(QPainter& painter, const QRect& exposed) {
    // The workspace is checked before its mode, and the mode's range before its flag. If a check
    // fails, the background already painted remains.
    if (!m_workspace || !m_workspace->IsUsable()) return;
    const int mode = m_workspace->m_displayMode;
    if (mode < 0 || mode >= m_workspace->m_modeReadyCount ||
        !m_workspace->m_modeReady[static_cast<std::size_t>(mode)])
        return;
    if (m_picture.isNull())
        m_picture =
            ToImage(m_workspace->m_displayBits.data(), m_workspace->m_width, m_workspace->m_height);
    DrawScaled(painter, m_picture, exposed);
}

void CTevraViewWidget::DrawProgress(const tevra::ProgressFrame& frame) {
    // A frame without bits leaves an empty image, so just the text line appears on white.
    m_progressImage =
        frame.displayBits ? ToImage(frame.displayBits, frame.width, frame.height) : QImage();
    m_progressLine = QString::fromStdString(frame.line);
    m_progressActive = true;
    // repaint() paints before it returns, whereas update() would wait for the event loop.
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
    // Keys other than Up and Down still reach the handler, as Other. The base class then ignores
    // the event, which lets it travel on to the parent widgets.
    tevra::ViewKey key = tevra::ViewKey::Other;
    if (event->key() == Qt::Key_Up) key = tevra::ViewKey::Up;
    if (event->key() == Qt::Key_Down) key = tevra::ViewKey::Down;
    if (m_keyHandler) m_keyHandler(key);
    QWidget::keyPressEvent(event);
}
