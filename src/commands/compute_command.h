// Compute as the workspace's command. This folder (tevra_estimation) defines CTevraView::OnCompute,
// which gathers the loaded set, runs RunCompute (compute.h) and applies its status. Include this
// header where the command is run, so that the includes name the library that holds it.
#pragma once

#include <cstdint>
#include <string>

#include "estimation/compute.h"
#include "workspace/tevra_view.h"

namespace tevra {

// The workspace's tolerance and thread setting, resolved.
ComputeSettings ComputeSettingsOf(const CTevraView& view);

// The completion report of Compute, Iterate and the robust method: start and end calendar times
// in seconds and the elapsed milliseconds (completion_report.cpp).
std::string FormatCompletionReport(std::int64_t startTime, std::int64_t endTime,
                                   std::uint32_t elapsedMilliseconds);

}  // namespace tevra
