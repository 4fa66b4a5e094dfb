// Open for the window: a selection of files and folders at the picture size its image names
// carry, as the batch tool runs it. A set of another size than the workspace's is loaded into a
// new workspace of that size, which then replaces the old one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/wide_input.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

struct OpenAtSizeOutcome {
    // A new workspace of the set's size with the set loaded, or null when the present workspace
    // took the selection (loaded or refused it) or nothing could be loaded.
    std::unique_ptr<CTevraView> replacement;
    // The selection after folders were replaced by their sets' files.
    std::vector<std::string> files;
    // Whether a set was loaded (into the replacement or the present workspace).
    bool loaded = false;
    // Warnings about light files of a loaded set, as the batch tool prints them.
    std::vector<std::string> lightWarnings;
};

// Expands folders as the batch tool does and chooses the picture size from the image names.
// At the workspace's own size, or when the images name several sizes, the workspace runs Open's
// selection step on the files unchanged. Otherwise a workspace of the named size is built on the
// same window layer, with the settings, the colour switch, the display mode, the pair and the
// base name of the present one, and runs the selection step; it is handed back only when it
// loaded the set. An image file shorter than its name's size is named in an error box, and a
// size whose run would not fit in memory is refused with "メモリが足りません", both before
// anything is allocated.
OpenAtSizeOutcome OpenAtSelectionSize(CTevraView& current,
                                      const std::vector<std::string>& arguments);

// A full-precision set or a data set's own files (wide_input.h), which only the robust method and
// least squares take, opened for the window.
struct WideOpening {
    bool wide = false;  // the arguments name such a set (loaded or not)
    // A workspace of the set's size with the state of the present one, its shading picture the
    // first ten lights' pictures (grey levels limited to 0..255), and the set itself.
    std::unique_ptr<CTevraView> workspace;
    std::unique_ptr<WideSet> set;
    std::string report;  // what reading the data set told, and its warnings
};

// Opens the wide set that the arguments name, if they name one. A set that cannot be read is
// told in an error box, one that does not fit in memory with "メモリが足りません"; the present
// workspace is left as it was.
WideOpening OpenWideSet(CTevraView& current, const std::vector<std::string>& arguments);

}  // namespace tevra::batch
