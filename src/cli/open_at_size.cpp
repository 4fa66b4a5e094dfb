#include "cli/open_at_size.h"

#include "cli/folder_selection.h"
#include "cli/light_report.h"
#include "cli/memory_need.h"
#include "cli/picture_size.h"
#include "input/open_command.h"
#include "input/selection.h"
#include "workspace/settings.h"

namespace tevra::batch {

namespace {

bool Loaded(const CTevraView& view) {
    return view.IsUsable() && view.m_modeReady[static_cast<std::size_t>(view.MODE_SHADING)] != 0;
}

// What the user chose stays when the set brings a new workspace.
void CarryState(const CTevraView& from, CTevraView& to) {
    const RefinementSettings settings = CurrentSettings(from);
    to.m_albedoMedianWeight = settings.albedoMedianWeight;
    to.m_albedoMeanWeight = settings.albedoMeanWeight;
    to.m_normalMedianWeight = settings.normalMedianWeight;
    to.m_normalMeanWeight = settings.normalMeanWeight;
    to.m_iterations = settings.iterations;
    to.m_threadCount = from.m_threadCount;
    to.m_colorDisplay = from.m_colorDisplay;
    to.m_displayMode = from.m_displayMode;
    to.m_imageIndex = from.m_imageIndex;
    to.m_baseName = from.m_baseName;
}

std::vector<std::string> WarningsOf(const CTevraView& view, const std::vector<std::string>& files) {
    const Selection selection =
        ClassifySelection(files, view.m_width, view.m_height, view.m_minPairs, view.m_maxPairs);
    if (!selection.accepted || !selection.lostPaths.empty()) return {};
    return LightFileWarnings(LightPathsBySlot(selection));
}

}  // namespace

OpenAtSizeOutcome OpenAtSelectionSize(CTevraView& current,
                                      const std::vector<std::string>& arguments) {
    OpenAtSizeOutcome outcome;
    if (!current.IsUsable()) return outcome;
    outcome.files = ExpandFolderArguments(arguments).files;
    const PictureSize present{current.m_width, current.m_height};
    const SizeChoice choice = ChooseSelectionSize(outcome.files, present);
    const bool sameSize =
        choice.size.width == present.width && choice.size.height == present.height;
    if (!choice.error.empty() || sameSize) {
        current.OpenSelection(outcome.files);
        if (Loaded(current)) outcome.lightWarnings = WarningsOf(current, outcome.files);
        return outcome;
    }

    // A name may claim gigabytes: a file shorter than its name says is told before the size's
    // memory is looked at, as the batch tool tells it.
    const std::string shortFile = ShortImageFile(outcome.files, choice.size);
    if (!shortFile.empty()) {
        current.Window().ShowMessage(shortFile, MessageKind::Error);
        return outcome;
    }
    RunSteps steps;
    steps.iterate = true;
    if (!RunFitsInMemory(choice.size.width, choice.size.height, steps, UsableMemoryBytes())) {
        current.Window().ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return outcome;
    }
    auto replacement =
        std::make_unique<CTevraView>(current.Window(), choice.size.width, choice.size.height);
    if (replacement->IsUsable()) {
        CarryState(current, *replacement);
        replacement->OpenSelection(outcome.files);
    }
    if (!Loaded(*replacement)) {
        // The new workspace moved the radio mark when it was built.
        current.CheckModeRadio(current.m_displayMode);
        return outcome;
    }
    replacement->CheckModeRadio(replacement->m_displayMode);
    outcome.lightWarnings = WarningsOf(*replacement, outcome.files);
    outcome.replacement = std::move(replacement);
    return outcome;
}

}  // namespace tevra::batch
