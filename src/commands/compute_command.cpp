/*
 * Connects the view's Compute command to the median triple's estimate, and reads the view's
 * tolerance and thread count into settings.
 */
#include "commands/compute_command.h"

#include "basics/parallel.h"
#include "commands/command_runner.h"
#include "commands/median_triple_method.h"

namespace tevra {

ComputeSettings ComputeSettingsOf(const CTevraView& view) {
    ComputeSettings settings;
    settings.epsilon = view.m_epsilon;
    settings.threads = ResolveThreadCount(view.m_threadCount);
    return settings;
}

Outcome RunComputeCommand(CTevraView& view) {
    MedianTripleMethod method;
    return RunMethod(view, method, Stages::Estimate);
}

// The outcome can be dropped, since RunMethod has already shown the report or the failure.
void CTevraView::OnCompute() { RunComputeCommand(*this); }

}  // namespace tevra
