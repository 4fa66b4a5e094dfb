// The --export option of the batch tool: after the Save series, the results as files that 3D
// tools read (normal maps, albedo, pictures; see export/export.h).
#pragma once

#include <ostream>
#include <string>

#include "workspace/tevra_view.h"

namespace tevra::batch {

class BatchWindow;
class CreatedFolders;

struct ExportChoice {
    std::string folder;            // empty: no export
    std::string normalY = "down";  // "down" (the program's own y) or "up"
    // Filled by the pipeline: the folder of the input set (its placement file, when there is
    // one, takes the export back to the photographs' geometry) and the object mask file.
    std::string setFolder;
    std::string mask;
};

// Creates the export folder, when one was given and is missing, before the long commands run,
// noting in created (when given) the folders it made. False, with the message printed, when it
// cannot be made, is not a folder or cannot be written into.
bool PrepareExportFolder(BatchWindow& window, const ExportChoice& choice,
                         CreatedFolders* created = nullptr);

// Writes the exports into choice.folder (created when missing) when one was given, at the
// photographs' geometry when the set's folder holds BASE.placement.txt, with the mask (or the
// non-zero albedo) as the normal map's alpha, and lists them on out unless quiet. Returns false,
// with the message printed, when a file fails.
bool RunExport(CTevraView& view, const ExportChoice& choice, BatchWindow& window, std::ostream& out,
               bool quiet);

}  // namespace tevra::batch
