// The status bar's pixel pane: the zoom, and the pixel under the pointer.
#pragma once

#include <QPoint>
#include <QString>

#include "workspace/tevra_view.h"

// "100%", then, over a pixel of a loaded set, its position; its results are in the side panel.
QString PixelText(const tevra::CTevraView& workspace, QPoint pixel, double scale);
