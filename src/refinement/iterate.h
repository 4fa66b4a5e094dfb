// Iterate as a kernel over plain inputs: the refinement loop from Compute's maps to the updated
// maps, with its stop test, apart from any workspace. The command (iterate_command.h) gathers
// the inputs from the workspace and applies the outcome.
#pragma once

#include <functional>

#include "basics/pixel_map.h"
#include "refinement/refinement_run.h"

namespace tevra {

// The settings of one run: the rule (whose m_iterations is the most iterations to run) and how
// it is run.
struct IterateSettings {
    RefinementRule rule;
    double firstChange = 0.0;  // both changes assumed before the first iteration
    CandidateStore store = CandidateStore::Automatic;
    int threads = 1;      // threads of the run (results do not depend on it)
    int sweepLevels = 0;  // iterations per sweep when swept (0: as memory allows)
};

// The maps of a run, all width × height: Compute's results to start from, and the updated maps
// that the run fills.
struct IterateMaps {
    const Vec3Map* albedoStart = nullptr;
    const Vec3Map* normalStart = nullptr;
    Vec3Map* albedo = nullptr;
    Vec3Map* normal = nullptr;
};

// What the caller sees of a run while it goes; either may be empty.
struct IterateProgress {
    // Once the set-up has succeeded and the updated maps hold the start values.
    std::function<void()> started;
    // Before iteration `iteration` (0, 1, ...), with the changes of the one before it (the
    // first change before the first); true stops the run there, keeping the maps of the
    // iterations done.
    std::function<bool(int iteration, const IterationChanges& previous)> stopBefore;
};

// How a run ended. Unless the status is Ready, nothing was written and no hook was called.
struct IterateOutcome {
    RefinementRun::Status status = RefinementRun::Status::NoMemory;
    int iterations = 0;      // iterations completed
    bool stopped = false;    // stopBefore asked to stop
    bool lonePixel = false;  // some pixel had no neighbour inside the picture
};

// Runs the refinement: builds the run (see RefinementRun), copies the start maps into the
// updated maps, then steps until `iterations` are done or ShouldStop holds after a step.
IterateOutcome RunIterate(const InputSet& input, const IterateSettings& settings,
                          const IterateMaps& maps, const IterateProgress& progress);

}  // namespace tevra
