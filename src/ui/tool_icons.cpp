#include "ui/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// Resources of a static library are linked in only when something asks for them.
static void InitResources() { Q_INIT_RESOURCE(tevra); }

namespace tevra::ui {

namespace {

// Draws one toolbar picture on a 16 × 16 grid, scaled to size.
QPixmap DrawToolImage(ToolImage image, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(QColor(40, 40, 40), 1.0));
    switch (image) {
        case ToolImage::Open: {
            // A folder with its lid open.
            painter.setBrush(QColor(230, 190, 80));
            painter.drawRect(QRectF(1.5, 4.5, 11, 9));
            painter.drawRect(QRectF(1.5, 3.0, 5, 1.5));
            QPainterPath lid;
            lid.moveTo(3.5, 7.5);
            lid.lineTo(15.0, 7.5);
            lid.lineTo(12.5, 13.5);
            lid.lineTo(1.5, 13.5);
            lid.closeSubpath();
            painter.setBrush(QColor(250, 220, 120));
            painter.drawPath(lid);
            break;
        }
        case ToolImage::Save: {
            // A diskette.
            painter.setBrush(QColor(60, 90, 170));
            painter.drawRect(QRectF(1.5, 1.5, 13, 13));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(4.0, 1.5, 8, 5));
            painter.setBrush(QColor(200, 200, 200));
            painter.drawRect(QRectF(4.0, 9.5, 8, 5));
            break;
        }
        case ToolImage::About: {
            // A question mark on a round badge.
            painter.setBrush(QColor(70, 130, 200));
            painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            QFont font = painter.font();
            font.setBold(true);
            font.setPixelSize(11);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
    }
    return pixmap;
}

QIcon OwnIcon(ToolImage image) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) icon.addPixmap(DrawToolImage(image, size));
    return icon;
}

}  // namespace

QIcon ToolIcon(ToolImage image) {
    switch (image) {
        case ToolImage::Open:
            return QIcon::fromTheme(QStringLiteral("document-open"), OwnIcon(image));
        case ToolImage::Save:
            return QIcon::fromTheme(QStringLiteral("document-save"), OwnIcon(image));
        case ToolImage::About:
            return QIcon::fromTheme(QStringLiteral("help-about"), OwnIcon(image));
    }
    return {};
}

QIcon AppIcon() {
    InitResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/tevra/tevra-48.png"));
    icon.addFile(QStringLiteral(":/tevra/tevra-256.png"));
    return icon;
}

}  // namespace tevra::ui
