// Iterate as the workspace's command (CTevraView::OnComputeIterate): the median triple's
// refinement (median_triple_method.h) through the command runner (command_runner.h), which sets
// the flags, the picture and the report.
#pragma once

#include <string>

#include "commands/command_runner.h"
#include "refinement/iterate.h"
#include "workspace/tevra_view.h"

namespace tevra {

// The workspace's weights and tolerance.
RefinementRule RefinementRuleOf(const CTevraView& view);

// The whole Iterate command with the given candidate storage (OnComputeIterate uses Automatic),
// through the command runner.
Outcome ComputeIterate(CTevraView& view, CandidateStore store);

// The progress line drawn over the picture at the start of an iteration: the loop number and
// the changes of the iteration before, printf's "%f" for both.
std::string FormatProgressLine(int iterations, double albedoChange, double normalChange);

}  // namespace tevra
