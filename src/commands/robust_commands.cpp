/*
 * Runs the robust estimate and its refinement on the workspace's own maps. Both stages first check
 * the lights, then derive the model afresh from the loaded pictures, so nothing but the maps
 * passes from one stage to the other. The refinement starts from m_normal and m_albedo, which must
 * be filled beforehand, and writes to m_normalNew and m_albedoNew. The commands at the end choose
 * the stages and hand them to RunMethod.
 */
#include "commands/robust_commands.h"

#include "basics/parallel.h"
#include "commands/command_runner.h"
#include "robust/robust_estimate.h"
#include "robust/robust_exponent.h"
#include "robust/robust_outliers.h"
#include "workspace/tevra_view.h"

namespace tevra::robust {

namespace {

// The images are passed as pointers into the view, not copied, so the view's pictures must stay in
// place while the input is in use.
RefineInput PictureOf(const CTevraView& view, const LightSet& set) {
    RefineInput input;
    input.width = view.m_width;
    input.height = view.m_height;
    for (int i = 0; i < set.n; ++i)
        input.images[i] = view.m_images[static_cast<std::size_t>(i)].Data();
    input.lights = set;
    return input;
}

// to = from, column by column on the threads (to's pages fresh, first touched there).
void CopyMap(const Vec3Map& from, Vec3Map& to, int threads) {
    // The target needs its size before the threads start; each then writes a different column, so
    // no locking is needed.
    to.Allocate(from.Columns(), from.Rows());
    ParallelFor(0, from.Columns(), threads,
                [&](int x) { std::copy(from[x], from[x] + from.Rows(), to[x]); });
}

// The model with the set's own shading exponent, and its thresholds and loss as the set's
// outliers ask for.
ModelParameters SetModel(const CTevraView& view, const LightSet& set, int threads) {
    const RefineInput input = PictureOf(view, set);
    ModelParameters parameters;
    // The exponent is estimated under the default parameters and stored before ModelForSet runs,
    // so that the thresholds and loss are chosen with the set's own response.
    parameters.response = Response(EstimateShadingExponent(input, parameters, threads));
    return ModelForSet(input, parameters, threads);
}

// The loaded lights, or the failure both stages tell.
CommandStatus LoadedLights(const CTevraView& view, LightSet& set) {
    const int n = view.m_pairCount;
    // Checked before any light is read, which keeps later loops over the set within the view's
    // slots: 2 pairs give Bug, 3 go on to the test of the triple.
    if (n < 3 || n > view.m_maxPairs || n > kMaxLights) return CommandStatus::Bug;
    set = MakeLightSet(view.m_lights.data(), n);
    return HasUsableTriple(set, view.m_epsilon) ? CommandStatus::Done : CommandStatus::BadLights;
}

}  // namespace

StageResult RobustMethod::Estimate(CTevraView& view) {
    StageResult result;
    LightSet set;
    result.status = LoadedLights(view, set);
    // A refused set returns before anything is written, so the earlier maps survive.
    if (result.status != CommandStatus::Done) return result;
    const int threads = ResolveThreadCount(view.m_threadCount);
    const ModelParameters parameters = SetModel(view, set, threads);
    EstimateRobustMaps(PictureOf(view, set), parameters, threads, view.m_normal.Data(),
                       view.m_albedo.Data());
    result.lines = Tr(parameters.leastSquares ? kPlainEstimateMethodLine : kEstimateMethodLine);
    return result;
}

StageResult RobustMethod::Refine(CTevraView& view) {
    StageResult result;
    LightSet set;
    result.status = LoadedLights(view, set);
    if (result.status != CommandStatus::Done) return result;
    const RefineInput input = PictureOf(view, set);
    const int threads = ResolveThreadCount(view.m_threadCount);
    // RefineRobust works in place on the updated maps, so they start as copies and the estimate
    // itself stays unchanged.
    CopyMap(view.m_normal, view.m_normalNew, threads);
    CopyMap(view.m_albedo, view.m_albedoNew, threads);
    RefineParameters parameters;
    const int limit = m_settings.sweeps;
    parameters.sweeps = limit;
    // Called with the number of sweeps done; returning true ends the refinement. It refers to the
    // local result, so it must not outlive this call.
    parameters.afterSweep = [&view, limit, &result](int done) {
        result.stopped = view.Window().ReportProgress(done, limit);
        return result.stopped;
    };
    result.iterations = RefineRobust(input, SetModel(view, set, threads), parameters, threads,
                                     view.m_normalNew.Data(), view.m_albedoNew.Data());
    result.lines = Tr(kRefineMethodLine);
    return result;
}

bool RobustEstimate(CTevraView& view, bool report) {
    RobustMethod method;
    return RunMethod(view, method, Stages::Estimate, report).Done();
}

// The limit serves both as the most sweeps to run and as the total shown in the progress report:
// with 10, the third sweep reports 3 of 10.
bool RobustRefine(CTevraView& view, bool report, int sweepLimit) {
    RobustMethod method(RobustSettings{sweepLimit});
    return RunMethod(view, method, Stages::Refine, report).Done();
}

// Uses the default sweep limit and drops the outcome, as this command returns nothing to its
// caller.
void ComputeRobust(CTevraView& view) {
    RobustMethod method;
    RunMethod(view, method, Stages::Both);
}

}  // namespace tevra::robust
