/*
 * Formats the zoom first and appends the pixel's position only when the shading mode is ready and
 * the pixel lies inside the picture.
 */
#include "ui/pixel_text.h"

#include <cmath>

namespace {

// A mode outside m_modeReady counts as not ready, and is never used as an index.
bool Ready(const tevra::CTevraView& workspace, int mode) {
    return mode >= 0 && static_cast<std::size_t>(mode) < workspace.m_modeReady.size() &&
           workspace.m_modeReady[static_cast<std::size_t>(mode)];
}

}  // namespace

QString PixelText(const tevra::CTevraView& w, QPoint pixel, double scale) {
    // Rounded to whole percent: a scale of 0.333 gives "33%".
    QString text = QStringLiteral("%1%").arg(std::lround(scale * 100));
    // Over an empty view there is no pixel to name.
    if (!Ready(w, w.MODE_SHADING) || pixel.x() < 0 || pixel.x() >= w.m_width || pixel.y() < 0 ||
        pixel.y() >= w.m_height)
        return text;
    return text + QStringLiteral("  (%1, %2)").arg(pixel.x()).arg(pixel.y());
}
