// The fixed series of files that Save offers, and the one routine that runs it, shared by the
// interactive Save command and the batch tool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "io/formats/atomic_file.h"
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
// A picture step's whole BMP file, built by the series ahead of its write.
using SavePicture = std::vector<std::uint8_t>;
// Writes one step to a path and gives back its file written but not yet in place (nullptr when
// nothing is left to commit); throws FileError or std::bad_alloc when it fails. A picture step
// comes with its file built (picture), a normal file with nullptr.
using SaveStepWriter = std::function<std::unique_ptr<AtomicFileWriter>(
    CTevraView&, const SaveStep&, const std::string& path, const SavePicture* picture)>;

// Puts the view into a picture step's display state (colour switch, mode, and the pair of a
// rendered picture) and builds its display picture.
void ShowSaveStep(CTevraView& view, const SaveStep& step);

// The BMP file of a picture step: the display picture that ShowSaveStep would build, encoded
// (EncodeDisplayBmp), made without the display picture and without changing the view.
SavePicture BuildSavePicture(const CTevraView& view, const SaveStep& step);

// The writer of the program: for a picture, puts the view into the step's display state (its
// colour switch, mode and pair, as ShowSaveStep does, but without building the display picture)
// and writes the picture (BuildSavePicture when none is given); for a normal file, writes the
// map (src/output/result_files.h).
std::unique_ptr<AtomicFileWriter> WriteSaveStep(CTevraView& view, const SaveStep& step,
                                                const std::string& path,
                                                const SavePicture* picture = nullptr);

// Keeps the display state (m_colorDisplay, m_displayMode, m_imageIndex) while pictures are built
// from other states. Restore, also on destruction, puts it back and, when a picture was built
// since, rebuilds the display picture of the kept state and invalidates the view, so that the
// window never shows the last picture written under another mode's radio mark.
class DisplayStateKeeper {
  public:
    explicit DisplayStateKeeper(CTevraView& view);
    ~DisplayStateKeeper() { Restore(); }
    DisplayStateKeeper(const DisplayStateKeeper&) = delete;
    DisplayStateKeeper& operator=(const DisplayStateKeeper&) = delete;

    // Notes that the display picture is being built for another state.
    void NotePictureBuilt() { m_pictureBuilt = true; }
    // Shows the step (ShowSaveStep) and notes it.
    void Show(const SaveStep& step);
    void Restore();

  private:
    CTevraView& m_view;
    bool m_colorDisplay;
    int m_displayMode;
    int m_imageIndex;
    bool m_pictureBuilt = false;
};

struct SaveSeriesOutcome {
    std::vector<std::string> writtenPaths;  // in the order written
    bool failed = false;                    // a write failed and ended the series
};

// Runs the series: asks choose for every step in order and writes each chosen one. The pictures
// are built ahead: when a picture is to be written and is not built yet, it is built together
// with the next pictures whose results exist (one per thread, within a bound on their bytes), on
// the threads; a lack of memory for them builds the picture alone. The files
// written are put in place together at the end (AtomicFileWriter::CommitTogether: one sync for
// all of them instead of one per file), and a target is either its old file or the whole new
// one. The display state (m_colorDisplay, m_displayMode, m_imageIndex) is restored on every way
// out, and when a picture was built, the display picture is rebuilt for it and the view
// invalidated; the needle and rendered pictures (m_needleImage, m_renderImage) are left drawn
// for the last such step written, as that step's display picture would have left them. A failed
// write ends the series: the files written before it are put in place, as
// if each had been at once, and a message names the file that failed first and the cause.
SaveSeriesOutcome RunSaveSeries(CTevraView& view, const SavePathChooser& choose,
                                const SaveStepWriter& write = WriteSaveStep);

}  // namespace tevra
