// Iterate as the workspace's command. This folder (tevra_refinement) defines
// CTevraView::OnComputeIterate, which gathers the kernel's inputs from the workspace, runs
// RunIterate (iterate.h) with the progress drawn through the window layer, and sets the flags,
// the picture and the report. Include this header where the command is run, so that the includes
// name the library that holds it.
#pragma once

#include <string>

#include "refinement/iterate.h"
#include "workspace/tevra_view.h"

namespace tevra {

// The workspace's weights and tolerance.
RefinementRule RefinementRuleOf(const CTevraView& view);

// The whole Iterate command with the given candidate storage; OnComputeIterate uses Automatic.
void ComputeIterate(CTevraView& view, CandidateStore store);

// The progress line drawn over the picture at the start of an iteration: the loop number and
// the changes of the iteration before, printf's "%f" for both.
std::string FormatProgressLine(int iterations, double albedoChange, double normalChange);

// The line that ends the completion report of a run the user stopped.
std::string FormatStoppedLine(int iterations);

}  // namespace tevra
