// The fixed series of files that Save offers, and the one routine that runs it, shared by the
// interactive Save command and the batch tool.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workspace/window_layer.h"

namespace tevra {

class CTevraView;

// One file of the series: its dialog, and the display state or normal map it is written from.
struct SaveStep {
    enum class Kind { Picture, NormalFile };
    Kind kind = Kind::Picture;
    SaveDialogRequest request;
    // Pictures: the display mode shown while the picture is built. Normal files: MODE_NORMAL
    // or MODE_NORMAL_NEW. Either way the id of the result the file holds.
    int resultId = 0;
    bool colorDisplay = true;  // pictures only
    int imageIndex = -1;       // rendered pictures: the pair slot; otherwise -1 (left as it is)
};

// The 18 + m_pairCount steps in the order of their dialogs: eight result pictures in colour,
// the same eight in grey, the estimated and the updated normal file, then one rendered picture
// per pair. Proposed names start with m_baseName.
std::vector<SaveStep> SaveSeriesSteps(const CTevraView& view);

// True when the result that a step writes exists (its ready flag is set).
bool SaveStepResultExists(const CTevraView& view, const SaveStep& step);

// Gives the path to write a step to, or nothing to skip it.
using SavePathChooser = std::function<std::optional<std::string>(const SaveStep&)>;
// Writes one step to a path; throws FileError or std::bad_alloc when it fails.
using SaveStepWriter = std::function<void(CTevraView&, const SaveStep&, const std::string&)>;

// The writer of the program: for a picture, puts the view into the step's display state,
// rebuilds the display picture and writes it as BMP; for a normal file, writes the map.
void WriteSaveStep(CTevraView& view, const SaveStep& step, const std::string& path);

struct SaveSeriesOutcome {
    std::vector<std::string> writtenPaths;  // in the order written
    bool failed = false;                    // a write failed and ended the series
};

// Runs the series: asks choose for every step in order and writes each chosen one. The display
// state (m_colorDisplay, m_displayMode, m_imageIndex) is restored on every way out, and when a
// picture was built, the display picture is rebuilt for it and the view invalidated. A failed
// write ends the series with a message naming the file and the cause.
SaveSeriesOutcome RunSaveSeries(CTevraView& view, const SavePathChooser& choose,
                                const SaveStepWriter& write = WriteSaveStep);

}  // namespace tevra
