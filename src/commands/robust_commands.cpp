#include "commands/robust_commands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "basics/parallel.h"
#include "commands/compute_command.h"
#include "commands/view_commands.h"
#include "robust/robust_estimate.h"
#include "robust/robust_exponent.h"
#include "robust/robust_outliers.h"
#include "robust/robust_refine.h"

namespace tevra::robust {

namespace {

bool Ready(const CTevraView& view, int id) {
    return view.m_modeReady[static_cast<std::size_t>(id)] != 0;
}

// Clock readings of one run, for the completion report.
class RunClock {
  public:
    RunClock()
        : m_start(static_cast<std::int64_t>(std::time(nullptr))),
          m_tick(std::chrono::steady_clock::now()) {}
    std::string Report() const {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - m_tick);
        return FormatCompletionReport(m_start, static_cast<std::int64_t>(std::time(nullptr)),
                                      static_cast<std::uint32_t>(elapsed.count()));
    }

  private:
    std::int64_t m_start;
    std::chrono::steady_clock::time_point m_tick;
};

RefineInput PictureOf(CTevraView& view, const LightSet& set) {
    RefineInput input;
    input.width = view.m_width;
    input.height = view.m_height;
    for (int i = 0; i < set.n; ++i)
        input.images[i] = view.m_images[static_cast<std::size_t>(i)].Data();
    input.lights = set;
    return input;
}

// The model with the set's own shading exponent, and its thresholds and loss as the set's
// outliers ask for.
ModelParameters SetModel(CTevraView& view, const LightSet& set, int threads) {
    const RefineInput input = PictureOf(view, set);
    ModelParameters parameters;
    parameters.response = Response(EstimateShadingExponent(input, parameters, threads));
    return ModelForSet(input, parameters, threads);
}

// plain: the set shows no outliers and was solved by plain least squares.
bool Estimate(CTevraView& view, bool& plain) {
    if (!view.IsUsable() || !Ready(view, view.MODE_SHADING)) return false;
    const int n = view.m_pairCount;
    if (n < 3 || n > view.m_maxPairs || n > kMaxLights) {
        view.Window().ShowMessage(Tr(kMessageBug), MessageKind::Error);
        return false;
    }
    const LightSet set = MakeLightSet(view.m_lights.data(), n);
    if (!HasUsableTriple(set, view.m_epsilon)) {
        view.Window().ShowMessage(Tr(kMessageBadLights), MessageKind::Error);
        return false;
    }
    const int threads = ResolveThreadCount(view.m_threadCount);
    const ModelParameters parameters = SetModel(view, set, threads);
    plain = parameters.leastSquares;
    const int width = view.m_width;
    const int height = view.m_height;
    // Columns handed out one at a time, as in Compute: each writes only its own pixels.
    std::atomic<int> nextColumn{0};
    ParallelFor(0, threads, threads, [&](int) {
        PixelTriple samples[kMaxLights];
        for (int x; (x = nextColumn.fetch_add(1, std::memory_order_relaxed)) < width;) {
            Vec3* normal = view.m_normal[x];
            Vec3* albedo = view.m_albedo[x];
            for (int y = 0; y < height; ++y) {
                for (int i = 0; i < n; ++i)
                    samples[i] = view.m_images[static_cast<std::size_t>(i)][x][y];
                EstimateRobustPixel(samples, set, parameters, normal[y], albedo[y]);
            }
        }
    });
    for (const int id : {view.MODE_ALBEDO, view.MODE_ZENITH, view.MODE_AZIMUTH, view.MODE_NEEDLE,
                         view.MODE_NORMAL})
        view.m_modeReady[static_cast<std::size_t>(id)] = 1;
    view.m_displayMode = view.MODE_ALBEDO;
    return true;
}

// The user may end the sweeps early through the window (stopped is then set).
bool Refine(CTevraView& view, int sweepLimit, int& sweeps, bool& stopped) {
    if (!view.IsUsable() || !Ready(view, view.MODE_SHADING) || !Ready(view, view.MODE_ALBEDO) ||
        !Ready(view, view.MODE_NORMAL))
        return false;
    const int n = view.m_pairCount;
    if (n < 3 || n > view.m_maxPairs || n > kMaxLights) {
        view.Window().ShowMessage(Tr(kMessageBug), MessageKind::Error);
        return false;
    }
    const LightSet set = MakeLightSet(view.m_lights.data(), n);
    if (!HasUsableTriple(set, view.m_epsilon)) {
        view.Window().ShowMessage(Tr(kMessageBadLights), MessageKind::Error);
        return false;
    }
    const RefineInput input = PictureOf(view, set);
    const int threads = ResolveThreadCount(view.m_threadCount);
    view.m_normalNew = view.m_normal;
    view.m_albedoNew = view.m_albedo;
    RefineParameters parameters;
    parameters.sweeps = sweepLimit;
    stopped = false;
    parameters.afterSweep = [&view, sweepLimit, &stopped](int done) {
        stopped = view.Window().ReportProgress(done, sweepLimit);
        return stopped;
    };
    sweeps = RefineRobust(input, SetModel(view, set, threads), parameters, threads,
                          view.m_normalNew.Data(), view.m_albedoNew.Data());
    for (const int id : {view.MODE_ALBEDO_NEW, view.MODE_ZENITH_NEW, view.MODE_AZIMUTH_NEW,
                         view.MODE_NEEDLE_NEW, view.MODE_NORMAL_NEW, view.MODE_RENDER})
        view.m_modeReady[static_cast<std::size_t>(id)] = 1;
    view.m_displayMode = view.MODE_ALBEDO_NEW;
    return true;
}

// Moves the radio mark to the shown mode and brings the picture up to date.
void Show(CTevraView& view) {
    view.CheckModeRadio(view.m_displayMode);
    view.UpdateDisplayBits();
    view.Window().InvalidateView(true);
}

const char* EstimateMethodLine(bool plain) {
    return Tr(plain ? kPlainEstimateMethodLine : kEstimateMethodLine);
}

// The sweep count, as Iterate gives its count, and when the user ended them, after how many.
std::string SweepLine(int sweeps, bool stopped) {
    char text[64];
    std::snprintf(text, sizeof text, Tr("反復回数: %d \n"), sweeps);
    std::string line = text;
    if (stopped) {
        char stop[128];
        std::snprintf(stop, sizeof stop, Tr("%d 回の反復の後で中断しました\n"), sweeps);
        line += stop;
    }
    return line;
}

}  // namespace

bool RobustEstimate(CTevraView& view, bool report) {
    WaitCursor wait(view.Window());
    const RunClock clock;
    bool plain = false;
    if (!Estimate(view, plain)) return false;
    Show(view);
    if (report)
        view.Window().ShowMessage(clock.Report() + EstimateMethodLine(plain), MessageKind::Report);
    return true;
}

bool RobustRefine(CTevraView& view, bool report, int sweepLimit) {
    WaitCursor wait(view.Window());
    const RunClock clock;
    int sweeps = 0;
    bool stopped = false;
    if (!Refine(view, sweepLimit, sweeps, stopped)) return false;
    Show(view);
    if (report)
        view.Window().ShowMessage(
            clock.Report() + Tr(kRefineMethodLine) + SweepLine(sweeps, stopped),
            MessageKind::Report);
    return true;
}

void ComputeRobust(CTevraView& view) {
    WaitCursor wait(view.Window());
    const RunClock clock;
    int sweeps = 0;
    bool plain = false;
    if (!Estimate(view, plain)) return;
    bool stopped = false;
    if (!Refine(view, kRefineSweeps, sweeps, stopped)) return;
    Show(view);
    view.Window().ShowMessage(clock.Report() + EstimateMethodLine(plain) + Tr(kRefineMethodLine) +
                                  SweepLine(sweeps, stopped),
                              MessageKind::Report);
}

}  // namespace tevra::robust
