/*
 * Builds the pane's text in stages and returns early with what it has: the zoom, then the pixel
 * position, then the normal and albedo. The display mode and the ready flags decide whether the
 * last two come from the updated or the estimated arrays. Nothing in the workspace is changed.
 */
#include "ui/pixel_text.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// The indices choose which component is printed first, second and third, so the printed order
// doesn't depend on the storage order in v.
QString Triple(const tevra::Vec3& v, int a, int b, int c, int decimals) {
    return QStringLiteral("(%1, %2, %3)")
        .arg(v[a], 0, 'f', decimals)
        .arg(v[b], 0, 'f', decimals)
        .arg(v[c], 0, 'f', decimals);
}

bool Ready(const tevra::CTevraView& workspace, int mode) {
    return mode >= 0 && static_cast<std::size_t>(mode) < workspace.m_modeReady.size() &&
           workspace.m_modeReady[static_cast<std::size_t>(mode)];
}

}  // namespace

QString PixelText(const tevra::CTevraView& w, QPoint pixel, double scale) {
    QString text = QStringLiteral("%1%").arg(std::lround(scale * 100));
    // Also keeps the array accesses below in range; a pixel of (-1, -1) leaves just the zoom, such
    // as "150%" for a scale of 1.5.
    if (pixel.x() < 0 || pixel.x() >= w.m_width || pixel.y() < 0 || pixel.y() >= w.m_height)
        return text;
    text += QStringLiteral("  (%1, %2)").arg(pixel.x()).arg(pixel.y());
    const int mode = w.m_displayMode;
    const bool updatedShows = mode == w.MODE_ALBEDO_NEW || mode == w.MODE_ZENITH_NEW ||
                              mode == w.MODE_AZIMUTH_NEW || mode == w.MODE_NEEDLE_NEW ||
                              mode == w.MODE_RENDER;
    // An updated mode whose normals aren't ready falls back to the estimated results.
    const bool updated = updatedShows && Ready(w, w.MODE_NORMAL_NEW);
    if (!updated && !Ready(w, w.MODE_NORMAL)) return text;
    const tevra::Vec3& normal = (updated ? w.m_normalNew : w.m_normal)[pixel.x()][pixel.y()];
    const tevra::Vec3& albedo = (updated ? w.m_albedoNew : w.m_albedo)[pixel.x()][pixel.y()];
    text += QStringLiteral("  ") + QCoreApplication::translate("PixelText", "法線") + ' ' +
            Triple(normal, w.m_xIndex, w.m_yIndex, w.m_zIndex, 3);
    text += QStringLiteral("  ") + QCoreApplication::translate("PixelText", "アルベド") + ' ' +
            Triple(albedo, w.m_redIndex, w.m_greenIndex, w.m_blueIndex, 1);
    return text;
}
