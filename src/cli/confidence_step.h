// The confidence of the batch tool: the light-set check before anything is computed, the
// expected-error summary after the completion reports, and the confidence files
// (--confidence into the output folder, and with --export into the export folder too).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "confidence/evidence.h"
#include "workspace/tevra_view.h"

namespace tevra::batch {

class BatchWindow;

struct ConfidenceChoice {
    bool wanted = false;  // --confidence
};

// Prints the check of the loaded lights (nothing when quiet).
void PrintLightSetCheck(const CTevraView& view, std::ostream& out, bool quiet);

// The expected errors of the normal maps this run made.
struct ConfidenceMaps {
    std::vector<double> estimated;  // empty when not made
    std::vector<double> updated;
};

// Computes the maps when they are wanted (--confidence or an export) and prints the share of
// object pixels (inside maskPath when given) whose expected error is below 1°, 2° and 5°.
// Throws FileError when the mask cannot be read.
ConfidenceMaps ComputeConfidenceStep(const CTevraView& view, bool wanted,
                                     const std::string& maskPath, std::ostream& out, bool quiet);

// Writes the maps' files into folder, adding their paths to written; at the photograph's
// geometry when the set in setFolder has a placement file, as the export's other files. False,
// with the message printed, when a file fails.
bool WriteConfidenceStep(const CTevraView& view, const ConfidenceMaps& maps,
                         const std::string& folder, double errorScaleDegrees, BatchWindow& window,
                         std::vector<std::string>& written, const std::string& setFolder = {});

}  // namespace tevra::batch
