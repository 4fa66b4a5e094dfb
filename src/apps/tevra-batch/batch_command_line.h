// The command line of tevra-batch.
#pragma once

#include <optional>

#include "batch/batch_pipeline.h"

namespace tevra::apps {

// Fills options from the command line, with the checks the parser cannot make (the thread
// count, a finite error scale). Returns nothing when the run is to go on; otherwise the status
// to end with: 0 after --help or --version, 2 after a usage error on the standard error.
std::optional<int> ParseBatchCommandLine(int argc, const char* const* argv,
                                         batch::BatchOptions& options);

}  // namespace tevra::apps
