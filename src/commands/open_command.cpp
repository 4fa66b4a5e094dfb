#include "commands/open_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "commands/selection.h"
#include "commands/selection_report.h"
#include "commands/view_commands.h"
#include "io/formats/file_error.h"
#include "io/formats/image_file.h"
#include "io/formats/light_file.h"
#include "workspace/tevra_view.h"

namespace tevra {

namespace {

std::string OpenDialogFilter(int width, int height, bool anySize) {
    char sized[128];
    std::snprintf(sized, sizeof sized, "*.*.%d.%d.uchar.img.tev;*.*.light.tev", width, height);
    const std::string pattern = anySize ? "*.*.*.*.uchar.img.tev;*.*.light.tev" : sized;
    return std::string(Tr("読み込むべきファイル")) + " (" + pattern + ")|" + pattern + "|" +
           Tr("全てのTevraファイル") + " (*.tev)|*.tev|" + Tr("全てのファイル") + " (*.*)|*.*||";
}

}  // namespace

OpenDialogRequest OpenDialogRequestOf(const CTevraView& view, bool anySize) {
    OpenDialogRequest request;
    request.title = Tr("光源ファイルと画像ファイルを開きます");
    request.filter = OpenDialogFilter(view.m_width, view.m_height, anySize);
    return request;
}

void CTevraView::OnFileOpen() {
    if (!m_usable) return;
    const auto paths = m_window.RunOpenDialog(OpenDialogRequestOf(*this));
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
    if (!selection.accepted) {
        // Refused without a box, as the counting rules ask; a chosen selection (not a cancelled
        // dialog) gets its reason in the message pane, where nothing waits for the user.
        if (!paths.empty())
            m_window.SetStatusPaneText(
                0, RefusedSelectionLine(paths, m_width, m_height, m_minPairs, m_maxPairs));
        return;
    }

    // Every file is read whole before the workspace changes, so a bad file never destroys the
    // set already loaded. An image is one read into a buffer of the file's bytes, which then goes
    // straight into the workspace's column order; the files are read side by side.
    const int threads = ResolveThreadCount(m_threadCount);
    const std::size_t entryCount = selection.entries.size();
    std::vector<std::unique_ptr<std::uint8_t[]>> imageBytes(entryCount);
    std::vector<Vec3> lights(entryCount);
    std::vector<std::optional<FileError>> failures(entryCount);
    std::vector<char> outOfMemory(entryCount, 0);
    {
        WaitCursor wait(m_window);
        ParallelFor(0, static_cast<int>(entryCount), threads, [&](int i) {
            const SelectionEntry& entry = selection.entries[static_cast<std::size_t>(i)];
            if (entry.kind == FILE_NONE) return;
            if (selection.slotOfIndex[static_cast<std::size_t>(entry.index)] < 0) return;
            const auto at = static_cast<std::size_t>(i);
            try {
                if (entry.kind == FILE_IMAGE)
                    imageBytes[at] = ReadImageBytes(entry.path, m_width, m_height);
                else
                    lights[at] = ReadLightValues(entry.path);
            } catch (const FileError& error) {
                failures[at] = error;
            } catch (const std::bad_alloc&) {
                outOfMemory[at] = 1;
            }
        });
    }
    // Memory is reported before any file, as when it was taken before the first read.
    if (std::find(outOfMemory.begin(), outOfMemory.end(), 1) != outOfMemory.end()) {
        m_window.ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return;
    }
    for (const std::optional<FileError>& failure : failures)
        if (failure) {
            m_window.ShowMessage(failure->what(), MessageKind::Error);
            return;
        }

    // Of two entries of one kind for a slot, the later one stays.
    std::vector<std::size_t> imageOfSlot(static_cast<std::size_t>(selection.pairCount));
    for (std::size_t i = 0; i < entryCount; ++i) {
        const SelectionEntry& entry = selection.entries[i];
        if (entry.kind == FILE_NONE) continue;
        const int slot = selection.slotOfIndex[static_cast<std::size_t>(entry.index)];
        if (slot < 0) continue;
        if (entry.kind == FILE_IMAGE)
            imageOfSlot[static_cast<std::size_t>(slot)] = i;
        else
            m_lights[static_cast<std::size_t>(slot)] = lights[i];
    }
    const int blocks = (m_width + kImageColumnBlock - 1) / kImageColumnBlock;
    {
        WaitCursor wait(m_window);
        ParallelFor(0, selection.pairCount * blocks, threads, [&](int item) {
            const auto slot = static_cast<std::size_t>(item / blocks);
            const int x0 = item % blocks * kImageColumnBlock;
            StoreImageColumns(imageBytes[imageOfSlot[slot]].get(), m_width, m_height, x0,
                              std::min(m_width, x0 + kImageColumnBlock), m_images[slot]);
        });
    }
    // Open is the only command that fills image slots, and it leaves every slot past the pair
    // count zeroed (as the workspace starts), so only the slots of the last set need clearing.
    for (int i = selection.pairCount; i < m_maxPairs; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (i < m_pairCount) {
            PixelMap8& target = m_images[slot];
            std::fill(target.Data(), target.Data() + target.Size(), PixelTriple{});
        }
        m_lights[slot] = Vec3{};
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
