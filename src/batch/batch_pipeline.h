// The whole pipeline of the batch tool: load, Compute, Iterate, then the Save series into a
// folder, driven through the same commands as the desktop program.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "batch/accuracy_report.h"
#include "batch/confidence_step.h"
#include "batch/export_step.h"
#include "batch/method_step.h"
#include "batch/surface_step.h"
#include "workspace/settings.h"

namespace tevra::batch {

// Exit statuses of the tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a command failed: lights, memory, a file
inline constexpr int kExitUsage = 2;    // bad options, a rejected selection, a negative setting

struct BatchOptions {
    std::vector<std::string> files;  // the paths one would select in the open dialog
    std::string outputFolder = ".";  // created when missing
    RefinementSettings settings;
    bool iterate = true;
    bool checkMemory = true;  // refuse, before computing, a run whose estimated peak does not fit
    Method method = Method::MedianTriple;  // --method
    bool methodGiven = false;              // --method was given (else a wide set runs robust)
    std::string lightsFile;                // --lights: the lights of photographs given as files
    // The robust refinement's sweep limit: --iterations where given, else the method's own.
    int robustSweeps = robust::kRefineSweeps;
    int threadCount = 0;          // 0: one per processor
    bool quiet = false;           // only errors are printed
    bool showProgress = false;    // draw the refinement bar on err
    AccuracyOptions accuracy;     // evaluation against known normals, when asked
    ExportChoice exportChoice;    // --export: files for 3D tools after the Save series
    SurfaceStepOptions surface;   // height map and mesh, when wanted
    ConfidenceChoice confidence;  // expected-error maps, when wanted
};

// Runs the pipeline; reports and the list of written files go to out, messages of failures and
// the progress bar to err. Returns the exit status. The workspace of the run stays allocated until
// the next call or the end of the process, which takes it back faster than freeing it.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tevra::batch
