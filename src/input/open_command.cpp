#include <algorithm>
#include <cstdio>
#include <new>

#include "files/file_error.h"
#include "files/image_file.h"
#include "files/light_file.h"
#include "input/selection.h"
#include "workspace/tevra_view.h"
#include "workspace/translation.h"

namespace tevra {

namespace {

std::string OpenDialogFilter(int width, int height) {
    char pattern[128];
    std::snprintf(pattern, sizeof pattern, "*.*.%d.%d.uchar.img.tev;*.*.light.tev", width, height);
    return std::string(Tr("読み込むべきファイル")) + " (" + pattern + ")|" + pattern + "|" +
           Tr("全てのTevraファイル") + " (*.tev)|*.tev|" + Tr("全てのファイル") + " (*.*)|*.*||";
}

}  // namespace

void CTevraView::OnFileOpen() {
    if (!m_usable) return;
    OpenDialogRequest request;
    request.title = Tr("光源ファイルと画像ファイルを開きます");
    request.filter = OpenDialogFilter(m_width, m_height);
    const auto paths = m_window.RunOpenDialog(request);
    // A cancelled dialog is an empty selection, which the counting rules reject silently.
    OpenSelection(paths ? *paths : std::vector<std::string>{});
}

void CTevraView::OpenSelection(const std::vector<std::string>& paths) {
    if (!m_usable) return;
    const Selection selection = ClassifySelection(paths, m_width, m_height, m_minPairs, m_maxPairs);
    // Past the last entry position later paths overwrite earlier ones: a file would be left
    // out unseen, so the selection is refused aloud and nothing changes.
    if (!selection.lostPaths.empty()) {
        m_window.ShowMessage(TooManyFilesMessage(paths.size(), m_maxPairs), MessageKind::Error);
        return;
    }
    if (!selection.accepted) return;

    // Every file is read into scratch storage first; the workspace changes only when all of
    // them were read whole, so a bad file never destroys the set already loaded.
    std::vector<PixelMap8> images;
    std::vector<Vec3> lights;
    try {
        images.resize(static_cast<std::size_t>(selection.pairCount));
        for (PixelMap8& image : images) image.Allocate(m_width, m_height);
        lights.assign(static_cast<std::size_t>(selection.pairCount), Vec3{});
    } catch (const std::bad_alloc&) {
        m_window.ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return;
    }
    try {
        WaitCursor wait(m_window);
        for (const SelectionEntry& entry : selection.entries) {
            if (entry.kind == FILE_NONE) continue;
            const int slot = selection.slotOfIndex[static_cast<std::size_t>(entry.index)];
            if (slot < 0) continue;
            if (entry.kind == FILE_IMAGE)
                ReadImageInto(entry.path, m_width, m_height,
                              images[static_cast<std::size_t>(slot)]);
            else
                lights[static_cast<std::size_t>(slot)] = ReadLightValues(entry.path);
        }
    } catch (const FileError& error) {
        m_window.ShowMessage(error.what(), MessageKind::Error);
        return;
    }

    for (int i = 0; i < m_maxPairs; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        PixelMap8& target = m_images[slot];
        if (i < selection.pairCount) {
            std::copy(images[slot].Data(), images[slot].Data() + target.Size(), target.Data());
            m_lights[slot] = lights[slot];
        } else {
            std::fill(target.Data(), target.Data() + target.Size(), PixelTriple{});
            m_lights[slot] = Vec3{};
        }
    }
    m_pairCount = selection.pairCount;
    if (m_imageIndex >= m_pairCount) m_imageIndex = 0;
    if (!selection.baseName.empty()) m_baseName = selection.baseName;
    m_modeReady[static_cast<std::size_t>(MODE_SHADING)] = 1;

    UpdateDisplayBits();
    m_window.InvalidateView(true);
    UpdateStatusPane();
}

}  // namespace tevra
