#include "ui/view_scroller.h"

#include <QKeyEvent>
#include <algorithm>

ViewScroller::ViewScroller(QWidget* view, QSize picture, QWidget* parent)
    : QScrollArea(parent), m_picture(picture) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    view->setMinimumSize(picture);
    setWidget(view);
}

QSize ViewScroller::sizeHint() const { return m_picture; }

void ViewScroller::keyPressEvent(QKeyEvent* event) { event->ignore(); }

QSize FittedWindowSize(QSize window, QSize area, QSize picture, QSize room, int scrollBar) {
    QSize wanted = window + (picture - area);
    const bool scrollsUpDown = wanted.height() > room.height();
    if (scrollsUpDown) wanted.rwidth() += scrollBar;
    if (wanted.width() > room.width() && !scrollsUpDown) {
        wanted.rheight() += scrollBar;
        if (wanted.height() > room.height()) wanted.rwidth() += scrollBar;
    }
    return {std::max(1, std::min(wanted.width(), room.width())),
            std::max(1, std::min(wanted.height(), room.height()))};
}
