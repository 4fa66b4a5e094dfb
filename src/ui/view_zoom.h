// The geometry of the zoomed view: the scales one steps through, the size of the scaled
// picture, the pixel under a point and the scroll position that keeps a point in place.
#pragma once

#include <QPoint>
#include <QSize>

// The next larger or smaller scale of the fixed series from 1/8 to 16 (1 among them); at the
// ends of the series the scale stays.
double ZoomedIn(double scale);
double ZoomedOut(double scale);

// The largest scale at which the whole picture fits into area; 1 for an empty picture or area.
double FitScale(QSize picture, QSize area);

// The picture's size on the screen at scale, at least one pixel each way.
QSize ScaledSize(QSize picture, double scale);

// The picture's pixel under a point of the view at scale, or (-1, -1) outside the picture.
QPoint PixelAt(QPoint point, QSize picture, double scale);

// The scroll position after a change of scale that keeps the picture's point under anchor
// (measured from the scrolled area's left or top edge) in place; the scroll bar clamps it.
int AnchoredScroll(int scroll, int anchor, double oldScale, double newScale);
