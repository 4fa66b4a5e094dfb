// The options of the batch tool's later steps: --export, the height map and mesh, --confidence.
#pragma once

#include <CLI/CLI.hpp>

#include "batch/confidence_step.h"
#include "batch/export_step.h"
#include "batch/surface_step.h"

namespace tevra::apps {

// --export DIR and --normal-y up|down.
void AddExportOptions(CLI::App& app, batch::ExportChoice& choice);

// --surface, --height, --height-preview, --mesh, --integrator, --pixel-scale, --surface-mask,
// in a group of their own.
void AddSurfaceOptions(CLI::App& app, batch::SurfaceStepOptions& options);

// --confidence.
void AddConfidenceOptions(CLI::App& app, batch::ConfidenceChoice& choice);

}  // namespace tevra::apps
