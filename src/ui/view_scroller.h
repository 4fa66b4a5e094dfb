// Holds the view: it fills the space it is given, and scrolls only when the window is smaller
// than the picture (a small screen, a large scale factor, or the user's own resizing).
#pragma once

#include <QScrollArea>
#include <functional>

class CTevraViewWidget;

class ViewScroller : public QScrollArea {
  public:
    // Takes view as its one child; the view is never made smaller than the scaled picture.
    ViewScroller(CTevraViewWidget* view, QSize picture, QWidget* parent);

    // The picture's size: the view wants exactly that much room at 1:1.
    QSize sizeHint() const override;
    // A picture of another size (a new workspace): a fitting view fits it again; at a fixed
    // scale a picture larger than the visible area is fitted.
    void SetPicture(QSize picture);

    // The zoom: a scale kept until the next choice, or fitting the window (again at each
    // resize). anchor is the point of the visible area whose picture point stays in place; by
    // default the centre.
    void ZoomTo(double scale, QPoint anchor = QPoint(-1, -1));
    void ZoomIn(QPoint anchor = QPoint(-1, -1));
    void ZoomOut(QPoint anchor = QPoint(-1, -1));
    void ZoomToFit();
    double Scale() const;
    bool Fits() const { return m_fit; }
    // Told after every change of scale (keys, menu, wheel, fitting on a resize).
    void SetScaleHandler(std::function<void()> handler) { m_scaleChanged = std::move(handler); }

  protected:
    // The keys belong to the view (Up and Down step through the pairs), never to scrolling.
    void keyPressEvent(QKeyEvent* event) override;
    // Ctrl + wheel zooms about the pointer; the wheel alone scrolls.
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ApplyScale(double scale, QPoint anchor);

    CTevraViewWidget* m_view;
    QSize m_picture;
    bool m_fit = false;
    int m_wheelAngle = 0;  // eighths of a degree not yet turned into a step
    std::function<void()> m_scaleChanged;
};

// The size of the window whose view shows the whole picture, given the room that the view has
// (area, without scroll bars) at the window's present size (window): the window grows by what
// the view lacks and shrinks by what it has too much. The result is limited to room (the
// screen's available area less the window system's frame), so that the window and its status
// bar stay on the screen; the view then scrolls, and a direction that scrolls takes the
// scroll bar's width (scrollBar) from the other when there is room for it.
QSize FittedWindowSize(QSize window, QSize area, QSize picture, QSize room, int scrollBar);
