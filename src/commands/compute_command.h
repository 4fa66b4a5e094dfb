// Compute as the workspace's command (CTevraView::OnCompute): the median triple's estimate
// (median_triple_method.h) through the command runner (command_runner.h), and the completion
// report that the runner shows.
#pragma once

#include <cstdint>
#include <string>

#include "commands/outcome.h"
#include "estimation/compute.h"
#include "workspace/tevra_view.h"

namespace tevra {

// Compute as a command (OnCompute): the median triple's estimate through the command runner.
Outcome RunComputeCommand(CTevraView& view);

// The workspace's tolerance and thread setting, resolved.
ComputeSettings ComputeSettingsOf(const CTevraView& view);

// The completion report of Compute, Iterate and the robust method: start and end calendar times
// in seconds and the elapsed milliseconds (completion_report.cpp).
std::string FormatCompletionReport(std::int64_t startTime, std::int64_t endTime,
                                   std::uint32_t elapsedMilliseconds);

}  // namespace tevra
