/*
 * Connects the median-triple algorithms to the workspace. Estimate passes the loaded set to
 * RunCompute, which fills the view's maps; Refine passes pointers to the old and new maps to
 * RunIterate and draws progress through callbacks. Both translate the algorithm's status into a
 * StageResult for the command runner.
 */
#include "commands/median_triple_method.h"

#include "basics/parallel.h"
#include "commands/compute_command.h"
#include "commands/iterate_command.h"
#include "commands/view_commands.h"
#include "estimation/compute.h"
#include "refinement/iterate.h"

namespace tevra {

namespace {

// A status without a case of its own is reported as Bug.
CommandStatus StatusOf(ComputeStatus status) {
    switch (status) {
        case ComputeStatus::Done:
            return CommandStatus::Done;
        case ComputeStatus::NoMemory:
            return CommandStatus::NoMemory;
        case ComputeStatus::BadLights:
            return CommandStatus::BadLights;
        default:
            return CommandStatus::Bug;
    }
}

}  // namespace

StageResult MedianTripleMethod::Estimate(CTevraView& view) {
    StageResult result;
    result.status = StatusOf(
        RunCompute(InputSetOf(view), ComputeSettingsOf(view), view.m_normal, view.m_albedo));
    return result;
}

StageResult MedianTripleMethod::Refine(CTevraView& view) {
    IterateSettings settings;
    settings.rule = RefinementRuleOf(view);
    settings.firstChange = view.m_huge;
    settings.store = m_store;
    settings.threads = ResolveThreadCount(view.m_threadCount);
    // The maps are passed by address, so refinement writes directly into the view's updated maps.
    const IterateMaps maps{&view.m_albedo, &view.m_normal, &view.m_albedoNew, &view.m_normalNew};
    IterateProgress progress;
    // The callbacks capture locals by reference, which is sound because RunIterate uses them while
    // this call is still active.
    progress.started = [&] {
        // The progress pictures show the updated albedo.
        view.m_modeReady[static_cast<std::size_t>(view.MODE_ALBEDO_NEW)] = 1;
        view.m_displayMode = view.MODE_ALBEDO_NEW;
    };
    progress.stopBefore = [&](int iteration, const IterationChanges& previous) {
        // Composed first, because the frame only borrows m_displayBits through a raw pointer.
        view.UpdateDisplayBits();
        ProgressFrame frame;
        frame.displayBits = view.m_displayBits.data();
        frame.width = view.m_width;
        frame.height = view.m_height;
        frame.line = FormatProgressLine(iteration, previous.albedo, previous.normal);
        frame.iteration = iteration;
        frame.albedoChange = previous.albedo;
        frame.normalChange = previous.normal;
        view.Window().DrawProgress(frame);
        return view.Window().StopRequested();
    };
    const IterateOutcome run = RunIterate(InputSetOf(view), settings, maps, progress);
    StageResult result;
    // Other statuses keep the default Done; a stop by the user is told through stopped, not as a
    // failure.
    if (run.status == RefinementRun::Status::NoMemory) result.status = CommandStatus::NoMemory;
    if (run.status == RefinementRun::Status::BadLights) result.status = CommandStatus::BadLights;
    result.iterations = run.iterations;
    result.stopped = run.stopped;
    result.lonePixel = run.lonePixel;
    return result;
}

}  // namespace tevra
