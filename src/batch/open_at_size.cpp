/*
 * Opens sets for the window in two ways, ordinary image and light files or a wide set, without
 * ever swapping the workspace itself: the caller receives a new one in the outcome and must put it
 * in place. Size and memory are settled before a new CTevraView is built. Building one moves the
 * window's mode radio mark, so each return after that point sets the mark again, for whichever
 * workspace stays in use.
 */
#include "batch/open_at_size.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "batch/folder_selection.h"
#include "batch/light_report.h"
#include "batch/memory_need.h"
#include "batch/picture_size.h"
#include "commands/open_command.h"
#include "commands/selection.h"
#include "commands/view_commands.h"

namespace tevra::batch {

namespace {

// The flag tells that some set is loaded, not which one, so the same-size path of
// OpenAtSelectionSize also asks Accepted.
bool Loaded(const CTevraView& view) {
    return view.IsUsable() && view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] != 0;
}

// What the user chose stays when the set brings a new workspace.
void CarryState(const CTevraView& from, CTevraView& to) {
    // Pictures, lights and the pair count are not carried. The image index may lie beyond the new
    // set's pairs; OpenWideSet puts it back to 0 then.
    to.Refinement() = from.Refinement();
    to.m_threadCount = from.m_threadCount;
    to.m_colorDisplay = from.m_colorDisplay;
    to.m_displayMode = from.m_displayMode;
    to.m_imageIndex = from.m_imageIndex;
    to.m_baseName = from.m_baseName;
}

// Classifies the files again with the view's own size and pair limits. A selection that lost paths
// counts as refused even when it is marked accepted.
bool Accepted(const CTevraView& view, const std::vector<std::string>& files) {
    const Selection selection =
        ClassifySelection(files, view.m_width, view.m_height, view.m_minPairs, view.m_maxPairs);
    return selection.accepted && selection.lostPaths.empty();
}

std::vector<std::string> WarningsOf(const CTevraView& view, const std::vector<std::string>& files) {
    const Selection selection =
        ClassifySelection(files, view.m_width, view.m_height, view.m_minPairs, view.m_maxPairs);
    // LightPathsBySlot needs an accepted selection, so a refused one ends here without warnings.
    if (!selection.accepted || !selection.lostPaths.empty()) return {};
    return LightFileWarnings(LightPathsBySlot(selection));
}

}  // namespace

OpenAtSizeOutcome OpenAtSelectionSize(CTevraView& current,
                                      const std::vector<std::string>& arguments) {
    OpenAtSizeOutcome outcome;
    if (!current.IsUsable()) return outcome;
    // Only the file list is used here; the mask, the true normals and the warnings about ambiguous
    // folders are dropped.
    outcome.files = ExpandFolderArguments(arguments).files;
    const PictureSize present{current.m_width, current.m_height};
    const SizeChoice choice = ChooseSelectionSize(outcome.files, present);
    const bool sameSize =
        choice.size.width == present.width && choice.size.height == present.height;
    // With no image name among the files the choice falls back to the present size, so this branch
    // takes them too. When the names disagree, the text in choice.error is not shown;
    // OpenSelection gets the files as they are.
    if (!choice.error.empty() || sameSize) {
        current.OpenSelection(outcome.files);
        outcome.loaded = Loaded(current) && Accepted(current, outcome.files);
        if (outcome.loaded) outcome.lightWarnings = WarningsOf(current, outcome.files);
        return outcome;
    }

    // A name may claim gigabytes: a file shorter than its name says is told before the size's
    // memory is looked at, as the batch tool tells it.
    const std::string shortFile = ShortImageFile(outcome.files, choice.size);
    if (!shortFile.empty()) {
        current.Window().ShowMessage(shortFile, MessageKind::Error);
        return outcome;
    }
    // With Iterate counted, a pixel needs 136 + 80 = 216 bytes: 4000 × 3000 pictures take
    // 2,592,000,000 bytes besides the reserve.
    RunSteps steps;
    steps.iterate = true;
    if (!RunFitsInMemory(choice.size.width, choice.size.height, steps, UsableMemoryBytes())) {
        current.Window().ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return outcome;
    }
    // The present workspace stays whole until the caller replaces it, so a failed load loses
    // nothing.
    auto replacement =
        std::make_unique<CTevraView>(current.Window(), choice.size.width, choice.size.height);
    if (replacement->IsUsable()) {
        CarryState(current, *replacement);
        replacement->OpenSelection(outcome.files);
    }
    // This also catches a replacement that was never usable. It is freed on return, and the mark
    // goes back to the present workspace's mode.
    if (!Loaded(*replacement)) {
        // The new workspace moved the radio mark when it was built.
        current.CheckModeRadio(current.m_displayMode);
        return outcome;
    }
    replacement->CheckModeRadio(replacement->m_displayMode);
    outcome.loaded = true;
    outcome.lightWarnings = WarningsOf(*replacement, outcome.files);
    outcome.replacement = std::move(replacement);
    return outcome;
}

// The result has wide false only when the arguments name no such set or the present workspace is
// unusable. Once wide is true, a null workspace means that opening failed.
WideOpening OpenWideSet(CTevraView& current, const std::vector<std::string>& arguments) {
    WideOpening opening;
    if (!current.IsUsable()) return opening;
    // These collect what FindWideSource prints; the text reaches the caller only with a set that
    // loaded.
    std::ostringstream out, err;
    std::optional<WideSource> source;
    try {
        source = FindWideSource(arguments, "", out, err, false);
    } catch (const std::exception& error) {
        // A set that was found but cannot be read still counts as wide, so the caller can tell it
        // from arguments that name none.
        opening.wide = true;
        current.Window().ShowMessage(error.what(), MessageKind::Error);
        return opening;
    }
    if (!source) return opening;
    opening.wide = true;
    RunSteps steps;
    // Summed in double so that a huge named size cannot wrap round. Iterate is on by default, so a
    // pixel costs 216 + 320 = 536 bytes: a 1000 × 1000 set needs 536,000,000 bytes plus twice its
    // measurements and the reserve.
    const double need = static_cast<double>(WideSetBytes(*source)) +
                        static_cast<double>(source->width) * source->height *
                            static_cast<double>(PeakBytesPerPixel(steps) + kWideBytesPerPixel) +
                        // a copy of the measurements for each run of a method, which changes them
                        static_cast<double>(WideSetBytes(*source)) +
                        static_cast<double>(kMemoryReserve);
    if (need > static_cast<double>(UsableMemoryBytes())) {
        current.Window().ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return opening;
    }
    auto workspace = std::make_unique<CTevraView>(current.Window(), source->width, source->height);
    if (!workspace->IsUsable()) {
        current.CheckModeRadio(current.m_displayMode);
        return opening;
    }
    auto set = std::make_unique<WideSet>();
    // The wait cursor lives inside the try block, so it is gone before a handler shows its
    // message.
    try {
        WaitCursor wait(current.Window());
        *set = LoadWideSet(*source, current.m_threadCount);
    } catch (const std::bad_alloc&) {
        current.Window().ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
    } catch (const std::exception& error) {
        current.Window().ShowMessage(error.what(), MessageKind::Error);
    }
    // When loading throws, nothing is assigned to the set and n keeps its initial value; this test
    // is what stops both failures.
    if (set->samples.n == 0) {
        current.CheckModeRadio(current.m_displayMode);
        return opening;
    }
    CarryState(current, *workspace);
    CTevraView& w = *workspace;
    // Must follow CarryState, which has just copied the old base name.
    w.m_baseName = source->base;
    // Something to look at: the first pictures as the shading picture shows them.
    const robust::WideSamples& samples = set->samples;
    // The workspace shows at most m_maxPairs pictures; the set keeps all its measurements.
    w.m_pairCount = std::min(samples.n, w.m_maxPairs);
    if (w.m_imageIndex >= w.m_pairCount) w.m_imageIndex = 0;
    for (int i = 0; i < w.m_pairCount; ++i) {
        w.m_lights[static_cast<std::size_t>(i)] = samples.lights[static_cast<std::size_t>(i)];
        PixelMap8& image = w.m_images[static_cast<std::size_t>(i)];
        for (int y = 0; y < w.m_height; ++y)
            for (int x = 0; x < w.m_width; ++x) {
                // Samples lie row by row with three floats for each light. At width 640, x = 5, y
                // = 2 is pixel 1285, and light 4 starts at its float 12.
                const float* value =
                    samples.At(static_cast<std::size_t>(y) * w.m_width + x) + 3 * i;
                // Rounds, then limits: 254.6 becomes 255, 300 becomes 255 and -3.2 becomes 0. Only
                // the shown picture is limited, not the set's floats.
                for (int c = 0; c < 3; ++c)
                    image[x][y][c] = static_cast<std::uint8_t>(
                        std::clamp(std::lround(static_cast<double>(value[c])), 0L, 255L));
            }
    }
    // OpenSelection did not run here, so the shading picture is marked ready by hand, before the
    // display is refreshed from it.
    w.m_modeReady[static_cast<std::size_t>(w.MODE_SHADING)] = 1;
    w.CheckModeRadio(w.m_displayMode);
    w.UpdateDisplayBits();
    w.Window().InvalidateView(true);
    w.UpdateStatusPane();
    opening.report = out.str() + err.str();
    opening.workspace = std::move(workspace);
    opening.set = std::move(set);
    return opening;
}

}  // namespace tevra::batch
