// The data-set options of tevra-import: --dataset, --select, --mask, --ground-truth, --gt-y,
// --size, and the mirror-sphere light calibration.
#pragma once

#include <CLI/CLI.hpp>

#include "import/dataset_command.h"

namespace tevra::apps {

// Returns the --size option, so that the caller can tell whether it was given.
CLI::Option* AddDatasetOptions(CLI::App& app, import::DatasetOptions& options);

}  // namespace tevra::apps
