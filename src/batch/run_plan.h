// What a batch run will read and write, known before anything is computed, and the checks that
// keep a run from destroying its own inputs or failing at its last step.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_pipeline.h"
#include "commands/selection.h"

namespace tevra {
class CTevraView;
}

namespace tevra::batch {

// The files the run reads: the selected images and lights that are loaded, the ground truth,
// the mask and the surface mask.
std::vector<std::string> RunInputs(const Selection& selection, const BatchOptions& options);

// Every file the run writes when all goes well, for the loaded set in view: the Save series
// (without the refined results when Iterate does not run), the error pictures, the exports and
// the surface files.
std::vector<std::string> RunOutputs(const CTevraView& view, const BatchOptions& options);

// A message naming both paths when an output is one of the inputs (the same file, also through
// a symbolic or a hard link: same device and inode); empty otherwise.
std::string FindOverwrittenInput(const std::vector<std::string>& inputs,
                                 const std::vector<std::string>& outputs);

// A message when a file cannot be written at path: it is a folder, or its folder is missing or
// not writable; empty otherwise.
std::string CheckWritablePath(const std::string& path);

}  // namespace tevra::batch
