#include "refinement/iterate.h"

namespace tevra {

bool ShouldStop(const IterationChanges& now, const IterationChanges& previous, double epsilon) {
    return now.albedo < epsilon || previous.albedo < epsilon ||
           (now.albedo / previous.albedo > 0.99 && now.normal / previous.normal > 0.99);
}

IterateOutcome RunIterate(const InputSet& input, const IterateSettings& settings,
                          const IterateMaps& maps, const IterateProgress& progress) {
    IterateOutcome outcome;
    RefinementRun run(input, settings.rule, settings.store, settings.threads);
    outcome.status = run.GetStatus();
    if (outcome.status != RefinementRun::Status::Ready) return outcome;

    // Every run starts again from the results of Compute.
    *maps.normal = *maps.normalStart;
    *maps.albedo = *maps.albedoStart;
    if (progress.started) progress.started();

    IterationChanges previous{settings.firstChange, settings.firstChange};
    while (outcome.iterations < settings.iterations) {
        if (progress.stopBefore && progress.stopBefore(outcome.iterations, previous)) {
            outcome.stopped = true;
            break;
        }
        const IterationChanges changes = run.Step(*maps.albedo, *maps.normal);
        ++outcome.iterations;
        if (ShouldStop(changes, previous, settings.rule.epsilon)) break;
        previous = changes;
    }
    outcome.lonePixel = run.HadLonePixel();
    return outcome;
}

}  // namespace tevra
