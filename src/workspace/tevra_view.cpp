#include "workspace/tevra_view.h"

#include <cstdio>
#include <new>

#include "basics/translation.h"

namespace tevra {

CTevraView::CTevraView(WindowLayer& window) : CTevraView(window, 640, 480) {}

CTevraView::CTevraView(WindowLayer& window, int width, int height) : m_window(window) {
    Construct(width, height);
}

void CTevraView::Construct(int width, int height) {
    m_baseName.clear();
    m_modeReadyCount = 100;
    m_width = width;
    m_height = height;
    m_minPairs = 3;
    m_maxPairs = 10;

    // One block per map instead of one per pixel; every block starts zeroed. A picture size
    // that cannot be held stops construction like any other shortage of memory.
    try {
        if (width <= 0 || height <= 0) throw std::bad_alloc();
        m_modeReady.assign(static_cast<std::size_t>(m_modeReadyCount), 0);
        m_displayBits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                             0);
        m_normal.Allocate(width, height);
        m_albedo.Allocate(width, height);
        m_normalNew.Allocate(width, height);
        m_albedoNew.Allocate(width, height);
        m_needleImage.Allocate(width, height);
        m_renderImage.Allocate(width, height);
        m_lights.assign(static_cast<std::size_t>(m_maxPairs), Vec3{});
        m_images.resize(static_cast<std::size_t>(m_maxPairs));
        for (PixelMap8& image : m_images) image.Allocate(width, height);
    } catch (const std::bad_alloc&) {
        m_usable = false;
        m_window.ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return;
    }

    m_epsilon = 1e-15;
    m_huge = 1e38;
    m_sortLimit = 0x7fff;
    m_viewMenuPos = 1;
    m_pi = 3.141592653589793;
    m_redIndex = 0;
    m_greenIndex = 1;
    m_blueIndex = 2;
    m_xIndex = 0;
    m_yIndex = 1;
    m_zIndex = 2;
    MODE_SHADING = 0;
    MODE_ALBEDO = 1;
    MODE_ZENITH = 2;
    MODE_AZIMUTH = 3;
    MODE_NEEDLE = 4;
    MODE_NORMAL = 20;
    MODE_ALBEDO_NEW = 5;
    MODE_ZENITH_NEW = 6;
    MODE_AZIMUTH_NEW = 7;
    MODE_NEEDLE_NEW = 8;
    MODE_NORMAL_NEW = 21;
    MODE_RENDER = 9;
    m_radioCount = 10;
    m_displayMode = 0;
    m_colorDisplay = true;

    CheckModeRadio(0);

    m_imageIndex = 0;
    m_pairCount = 0;
    m_baseName = "tevradata";
    Refinement() = RefinementSettings{};
    m_usable = true;
}

void CTevraView::CheckModeRadio(int position) {
    m_window.SetModeRadio(0, m_radioCount - 1, position);
}

InputSet InputSetOf(const CTevraView& view) {
    InputSet input;
    input.width = view.m_width;
    input.height = view.m_height;
    input.pairs = view.m_pairCount;
    input.lights = view.m_lights;
    input.images = view.m_images;
    return input;
}

void CTevraView::UpdateStatusPane() {
    char text[32];
    std::snprintf(text, sizeof text, "% 4d/% 4d", m_imageIndex + 1, m_pairCount);
    m_window.SetStatusPaneText(1, text);
}

}  // namespace tevra
