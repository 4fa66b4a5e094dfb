#include "refinement/iterate.h"

#include <algorithm>

namespace tevra {

bool ShouldStop(const IterationChanges& now, const IterationChanges& previous, double epsilon) {
    return now.albedo < epsilon || previous.albedo < epsilon ||
           (now.albedo / previous.albedo > 0.99 && now.normal / previous.normal > 0.99);
}

namespace {

// Iterations for the next sweep. A sweep computes all of them before the stop test sees the
// first, so near the stall (both changes shrinking by less than 3 % an iteration) they are
// fewer: the iterations after a stop are wasted. Only the speed depends on this.
int SweepLength(int most, int left, int done, const IterationChanges& last,
                const IterationChanges& before) {
    const double albedoRatio = last.albedo / before.albedo;
    const double normalRatio = last.normal / before.normal;
    const bool nearStall = done > 0 && !(albedoRatio < 0.97 || normalRatio < 0.97);
    return std::min({most, left, nearStall ? 4 : most});
}

}  // namespace

IterateOutcome RunIterate(const InputSet& input, const IterateSettings& settings,
                          const IterateMaps& maps, const IterateProgress& progress) {
    IterateOutcome outcome;
    RefinementRun run(input, settings.rule, settings.store, settings.threads, settings.sweepLevels);
    outcome.status = run.GetStatus();
    if (outcome.status != RefinementRun::Status::Ready) return outcome;

    // Every run starts again from the results of Compute.
    *maps.normal = *maps.normalStart;
    *maps.albedo = *maps.albedoStart;
    if (progress.started) progress.started();

    const int limit = settings.rule.settings.m_iterations;
    IterationChanges previous{settings.firstChange, settings.firstChange};
    IterationChanges beforePrevious = previous;
    while (outcome.iterations < limit) {
        if (progress.stopBefore && progress.stopBefore(outcome.iterations, previous)) {
            outcome.stopped = true;
            break;
        }
        const int levels = SweepLength(run.SweepLevels(), limit - outcome.iterations,
                                       outcome.iterations, previous, beforePrevious);
        // A sweep's iterations are gone through as if stepped: the stop test and the hook see
        // each one's maps, and the iterations after a stop are dropped.
        IterationChanges changes[kMostSweepLevels];
        if (levels < 2)
            changes[0] = run.Step(*maps.albedo, *maps.normal);
        else
            run.Sweep(levels, *maps.albedo, *maps.normal, changes);
        bool ended = false;
        for (int j = 1; j <= levels && !ended; ++j) {
            if (levels >= 2) run.TakeLevel(j, *maps.albedo, *maps.normal);
            ++outcome.iterations;
            if (ShouldStop(changes[j - 1], previous, settings.rule.epsilon)) {
                ended = true;
                break;
            }
            beforePrevious = previous;
            previous = changes[j - 1];
            if (j < levels && progress.stopBefore &&
                progress.stopBefore(outcome.iterations, previous)) {
                outcome.stopped = true;
                ended = true;
            }
        }
        if (ended) break;
    }
    outcome.lonePixel = run.HadLonePixel();
    return outcome;
}

}  // namespace tevra
