#include "ui/tevra_view_widget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

CTevraViewWidget::CTevraViewWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTevraViewWidget::OnInitialUpdate() {
    if (m_workspace) m_workspace->UpdateStatusPane();
}

QSize CTevraViewWidget::sizeHint() const {
    if (!m_workspace) return {640, 480};
    return {m_workspace->m_width, m_workspace->m_height};
}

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
        painter.drawImage(0, 0, m_progressImage);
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
    if (mode < 0 || mode >= m_workspace->m_modeReadyCount ||
        !m_workspace->m_modeReady[static_cast<std::size_t>(mode)])
        return;
    painter.drawImage(
        0, 0,
        ToImage(m_workspace->m_displayBits.data(), m_workspace->m_width, m_workspace->m_height));
}

void CTevraViewWidget::DrawProgress(const tevra::ProgressFrame& frame) {
    m_progressImage =
        frame.displayBits ? ToImage(frame.displayBits, frame.width, frame.height) : QImage();
    m_progressLine = QString::fromStdString(frame.line);
    m_progressActive = true;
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
    tevra::ViewKey key = tevra::ViewKey::Other;
    if (event->key() == Qt::Key_Up) key = tevra::ViewKey::Up;
    if (event->key() == Qt::Key_Down) key = tevra::ViewKey::Down;
    if (m_keyHandler) m_keyHandler(key);
    QWidget::keyPressEvent(event);
}
