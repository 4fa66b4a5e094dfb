// One interface for the methods: each estimates the maps from the loaded set and refines them
// (the median triple with Iterate, the robust method, least squares), and the command runner
// (command_runner.h) does the rest that every method shares: the checks, the ready flags, the
// picture, the messages and the report.
#pragma once

#include <string>

#include "commands/outcome.h"

namespace tevra {

class CTevraView;

// What one stage of a method did.
struct StageResult {
    CommandStatus status = CommandStatus::Done;  // Done, or the failure to tell
    int iterations = 0;                          // refinement: iterations or sweeps completed
    bool stopped = false;                        // refinement: the user ended it early
    bool lonePixel = false;                      // refinement: a pixel had no neighbour
    std::string lines;  // the report's lines that name the method (may be empty)
};

class Method {
  public:
    virtual ~Method() = default;
    // Fills m_normal and m_albedo from the loaded pairs. On a failure nothing is flagged.
    virtual StageResult Estimate(CTevraView& view) = 0;
    // Fills m_normalNew and m_albedoNew from m_normal and m_albedo. The window's progress hooks
    // (drawing, stop requests) are reached through the view.
    virtual StageResult Refine(CTevraView& view) = 0;
    // Whether the method reads the loaded pairs (m_images, m_lights): then it runs only after
    // Open. A method over a set of its own does not.
    virtual bool ReadsLoadedPairs() const { return true; }
};

// Which stages a run of a method takes.
enum class Stages { Estimate, Refine, Both };

}  // namespace tevra
