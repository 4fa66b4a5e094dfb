// The display picture of the workspace's mode, and the needle map and rendering it may show:
// each picks its inputs from the workspace and runs its kernel (display_picture.h).
#include <cstddef>

#include "basics/parallel.h"
#include "commands/view_commands.h"

namespace tevra {

// Gathers the view's display choices into a value of its own, so a caller can change one field
// without touching the view: the Save series overwrites colour for each group of pictures it
// builds. The thread count is resolved here, not passed on as stored.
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

// Picks what a mode shows without drawing or copying a map: the result holds pointers to the
// view's maps, to needle or to render, so these must outlive it. The needle map may still be
// undrawn at this point; callers fill it afterwards, before the source is composed.
PictureSource DisplaySourceOf(const CTevraView& view, int mode, int imageIndex,
                              const PixelMap8& needle, const PixelMap8* render) {
    PictureSource source;
    // The range test comes first, so m_modeReady is never indexed with a mode outside its flags.
    const bool ready = mode >= 0 && mode < view.m_modeReadyCount && view.m_modeReady[mode] != 0;
    // Relies on the display modes lying between MODE_SHADING and MODE_RENDER. A mode in that range
    // without a branch of its own below ends in the last else and shows the needle map.
    const bool isDisplayMode = mode >= view.MODE_SHADING && mode <= view.MODE_RENDER;
    // Shading and rendering read the pair; an index outside the slots shows nothing.
    const bool needsPair = mode == view.MODE_SHADING || mode == view.MODE_RENDER;
    // The index is cast to std::size_t below, where -1 would turn into a huge subscript. With
    // m_maxPairs slots, the last index accepted is m_maxPairs - 1.
    const bool pairValid = imageIndex >= 0 && imageIndex < view.m_maxPairs;
    if (!ready || !isDisplayMode || (needsPair && !pairValid)) return source;
    const auto show = [&](PictureContent content, const Vec3Map& map) {
        source.content = content;
        source.vectors = &map;
    };
    if (mode == view.MODE_SHADING) {
        source.content = PictureContent::Channels;
        source.channels = &view.m_images[static_cast<std::size_t>(imageIndex)];
    } else if (mode == view.MODE_ALBEDO) {
        show(PictureContent::Albedo, view.m_albedo);
    } else if (mode == view.MODE_ZENITH) {
        show(PictureContent::Zenith, view.m_normal);
    } else if (mode == view.MODE_AZIMUTH) {
        show(PictureContent::Azimuth, view.m_normal);
    } else if (mode == view.MODE_ALBEDO_NEW) {
        show(PictureContent::Albedo, view.m_albedoNew);
    } else if (mode == view.MODE_ZENITH_NEW) {
        show(PictureContent::Zenith, view.m_normalNew);
    } else if (mode == view.MODE_AZIMUTH_NEW) {
        show(PictureContent::Azimuth, view.m_normalNew);
    } else if (mode == view.MODE_RENDER && render == nullptr) {
        // Without a render map the shading is described by its inputs (updated normals, updated
        // albedos and the pair's light), so no rendered picture has to be drawn first; the Save
        // series takes this way.
        show(PictureContent::Rendering, view.m_normalNew);
        source.albedos = &view.m_albedoNew;
        source.light = view.m_lights[static_cast<std::size_t>(imageIndex)];
    } else {
        // Reached by the needle modes, and by MODE_RENDER when the caller supplies a render map.
        source.content = PictureContent::Channels;
        source.channels = mode == view.MODE_RENDER ? render : &needle;
    }
    return source;
}

void CTevraView::UpdateDisplayBits() {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    const int mode = m_displayMode;
    // Choosing the source before the maps are drawn works because it points at m_needleImage and
    // m_renderImage themselves; the updates below fill them before the composition reads them.
    const PictureSource source =
        DisplaySourceOf(*this, mode, m_imageIndex, m_needleImage, &m_renderImage);
    // A source left black skips the drawing, so the needle and rendered maps keep their contents
    // when the result does not exist.
    if (source.content != PictureContent::Black) {
        if (mode == MODE_NEEDLE) UpdateNeedleImage(MODE_NEEDLE);
        if (mode == MODE_NEEDLE_NEW) UpdateNeedleImage(MODE_NEEDLE_NEW);
        if (mode == MODE_RENDER) UpdateRenderImage();
    }
    ComposeDisplayPicture(source, PictureSettingsOf(*this), m_width, m_height,
                          m_displayBits.data());
}

// Any mode other than MODE_NEEDLE_NEW draws from m_normal. The ready flag is not consulted here:
// callers check that the result exists.
void CTevraView::UpdateNeedleImage(int mode) {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    DrawNeedleMap(mode == MODE_NEEDLE_NEW ? m_normalNew : m_normal, m_xIndex, m_yIndex,
                  m_needleImage, ResolveThreadCount(m_threadCount));
}

void CTevraView::UpdateRenderImage() {
    // A pair index outside the slots leaves m_renderImage as it was.
    if (!m_usable || m_imageIndex < 0 || m_imageIndex >= m_maxPairs) return;
    WaitCursor wait(m_window);
    RenderShading(m_normalNew, m_albedoNew, m_lights[static_cast<std::size_t>(m_imageIndex)],
                  m_xIndex, m_yIndex, m_zIndex, m_renderImage, ResolveThreadCount(m_threadCount));
}

}  // namespace tevra
