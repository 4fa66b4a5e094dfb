#include "ui/view_scroller.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "ui/tevra_view_widget.h"
#include "ui/view_zoom.h"

ViewScroller::ViewScroller(CTevraViewWidget* view, QSize picture, QWidget* parent)
    : QScrollArea(parent), m_view(view), m_picture(picture) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    view->setMinimumSize(picture);
    setWidget(view);
}

QSize ViewScroller::sizeHint() const { return m_picture; }

void ViewScroller::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void ViewScroller::SetPicture(QSize picture) {
    m_picture = picture;
    const QSize scaled = ScaledSize(m_picture, Scale());
    if (m_fit || scaled.width() > viewport()->width() || scaled.height() > viewport()->height())
        ZoomToFit();
    else
        ApplyScale(Scale(), QPoint(0, 0));
}

double ViewScroller::Scale() const { return m_view->Scale(); }

void ViewScroller::ZoomTo(double scale, QPoint anchor) {
    m_fit = false;
    ApplyScale(scale, anchor);
}

void ViewScroller::ZoomIn(QPoint anchor) { ZoomTo(ZoomedIn(Scale()), anchor); }

void ViewScroller::ZoomOut(QPoint anchor) { ZoomTo(ZoomedOut(Scale()), anchor); }

void ViewScroller::ZoomToFit() {
    m_fit = true;
    ApplyScale(FitScale(m_picture, maximumViewportSize()), QPoint(-1, -1));
}

void ViewScroller::ApplyScale(double scale, QPoint anchor) {
    const double old = Scale();
    if (anchor.x() < 0) anchor = QPoint(viewport()->width() / 2, viewport()->height() / 2);
    const int x = AnchoredScroll(horizontalScrollBar()->value(), anchor.x(), old, scale);
    const int y = AnchoredScroll(verticalScrollBar()->value(), anchor.y(), old, scale);
    // A fitted picture sits in the middle of the view; at any chosen scale at its top-left.
    m_view->SetScale(scale, m_fit);
    const QSize size = ScaledSize(m_picture, scale);
    m_view->setMinimumSize(size);
    // The scroll bars take their new ranges now, so that the anchored position is not clamped
    // to the old ones.
    m_view->resize(size.expandedTo(viewport()->size()));
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    if (m_scaleChanged) m_scaleChanged();
}

void ViewScroller::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    // One step per notch (120 eighths of a degree); fine-grained wheels add up to a notch.
    m_wheelAngle += event->angleDelta().y();
    const QPoint anchor = viewport()->mapFromGlobal(event->globalPosition().toPoint());
    for (; m_wheelAngle >= 120; m_wheelAngle -= 120) ZoomIn(anchor);
    for (; m_wheelAngle <= -120; m_wheelAngle += 120) ZoomOut(anchor);
}

void ViewScroller::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (m_fit) ApplyScale(FitScale(m_picture, maximumViewportSize()), QPoint(-1, -1));
}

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
