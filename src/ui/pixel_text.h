// The status bar's pixel pane: the zoom, and the pixel under the pointer with its results.
#pragma once

#include <QPoint>
#include <QString>

#include "workspace/tevra_view.h"

// "100%", then, over a pixel, its position and, once results exist, its normal (x, y, z) and
// albedo (red, green, blue): the updated ones while an updated result or the rendering shows,
// else the estimated ones.
QString PixelText(const tevra::CTevraView& workspace, QPoint pixel, double scale);
