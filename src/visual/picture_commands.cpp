// The display picture of the workspace's mode, and the needle map and rendering it may show:
// each picks its inputs from the workspace and runs its kernel (display_picture.h).
#include <cstddef>

#include "basics/parallel.h"
#include "visual/view_commands.h"

namespace tevra {

PictureSettings PictureSettingsOf(const CTevraView& view) {
    PictureSettings settings;
    settings.colour = view.m_colorDisplay;
    settings.red = view.m_redIndex;
    settings.green = view.m_greenIndex;
    settings.blue = view.m_blueIndex;
    settings.x = view.m_xIndex;
    settings.y = view.m_yIndex;
    settings.z = view.m_zIndex;
    settings.pi = view.m_pi;
    settings.threads = ResolveThreadCount(view.m_threadCount);
    return settings;
}

void CTevraView::UpdateDisplayBits() {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    const int mode = m_displayMode;
    const bool ready = mode >= 0 && mode < m_modeReadyCount && m_modeReady[mode] != 0;
    const bool isDisplayMode = mode >= MODE_SHADING && mode <= MODE_RENDER;
    // Shading and rendering read the current pair; an index outside the slots shows nothing.
    const bool needsPair = mode == MODE_SHADING || mode == MODE_RENDER;
    const bool pairValid = m_imageIndex >= 0 && m_imageIndex < m_maxPairs;
    PictureSource source;
    if (ready && isDisplayMode && !(needsPair && !pairValid)) {
        if (mode == MODE_NEEDLE) UpdateNeedleImage(MODE_NEEDLE);
        if (mode == MODE_NEEDLE_NEW) UpdateNeedleImage(MODE_NEEDLE_NEW);
        if (mode == MODE_RENDER) UpdateRenderImage();

        const auto show = [&](PictureContent content, const Vec3Map& map) {
            source.content = content;
            source.vectors = &map;
        };
        if (mode == MODE_SHADING) {
            source.content = PictureContent::Channels;
            source.channels = &m_images[static_cast<std::size_t>(m_imageIndex)];
        } else if (mode == MODE_ALBEDO) {
            show(PictureContent::Albedo, m_albedo);
        } else if (mode == MODE_ZENITH) {
            show(PictureContent::Zenith, m_normal);
        } else if (mode == MODE_AZIMUTH) {
            show(PictureContent::Azimuth, m_normal);
        } else if (mode == MODE_ALBEDO_NEW) {
            show(PictureContent::Albedo, m_albedoNew);
        } else if (mode == MODE_ZENITH_NEW) {
            show(PictureContent::Zenith, m_normalNew);
        } else if (mode == MODE_AZIMUTH_NEW) {
            show(PictureContent::Azimuth, m_normalNew);
        } else {
            source.content = PictureContent::Channels;
            source.channels = mode == MODE_RENDER ? &m_renderImage : &m_needleImage;
        }
    }
    ComposeDisplayPicture(source, PictureSettingsOf(*this), m_width, m_height,
                          m_displayBits.data());
}

void CTevraView::UpdateNeedleImage(int mode) {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    DrawNeedleMap(mode == MODE_NEEDLE_NEW ? m_normalNew : m_normal, m_xIndex, m_yIndex,
                  m_needleImage, ResolveThreadCount(m_threadCount));
}

void CTevraView::UpdateRenderImage() {
    if (!m_usable || m_imageIndex < 0 || m_imageIndex >= m_maxPairs) return;
    WaitCursor wait(m_window);
    RenderShading(m_normalNew, m_albedoNew, m_lights[static_cast<std::size_t>(m_imageIndex)],
                  m_xIndex, m_yIndex, m_zIndex, m_renderImage, ResolveThreadCount(m_threadCount));
}

}  // namespace tevra
