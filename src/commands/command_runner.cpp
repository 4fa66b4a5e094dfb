/*
 * Runs a method's estimate, its refinement or both on the view, and keeps the view's ready flags
 * and display mode in step with the results. RunMethod checks what the stages need, runs them in
 * order and marks each stage's maps ready only after it succeeds. It then refreshes the window and
 * builds the report from the lines the stages returned. A failure leaves through Failed, which
 * shows the message and skips the steps that follow.
 */
#include "commands/command_runner.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "commands/compute_command.h"
#include "commands/view_commands.h"
#include "workspace/tevra_view.h"

namespace tevra {

namespace {

// The id indexes m_modeReady directly, so it has to be one of the view's mode constants.
bool Ready(const CTevraView& view, int id) {
    return view.m_modeReady[static_cast<std::size_t>(id)] != 0;
}

void SetReady(CTevraView& view, std::initializer_list<int> ids) {
    for (const int id : ids) view.m_modeReady[static_cast<std::size_t>(id)] = 1;
}

// Clock readings of one run: calendar seconds and the millisecond tick.
class RunClock {
  public:
    RunClock()
        : m_start(static_cast<std::int64_t>(std::time(nullptr))),
          m_tick(std::chrono::steady_clock::now()) {}
    // The elapsed time comes from the steady clock, so setting the system clock during a run
    // shifts endTime but not the milliseconds. The cast keeps them modulo 2^32, about 49.7 days.
    void Stop(Outcome& outcome) const {
        outcome.startTime = m_start;
        outcome.endTime = static_cast<std::int64_t>(std::time(nullptr));
        outcome.elapsedMilliseconds =
            static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - m_tick)
                                           .count());
    }

  private:
    std::int64_t m_start;
    std::chrono::steady_clock::time_point m_tick;
};

// The format must take exactly one int; a result longer than 127 bytes is cut.
std::string Format(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The outcome keeps what an earlier stage added: when the refinement fails after an estimate, the
// estimate's lines are still returned. The times are not filled in.
Outcome Failed(CTevraView& view, Outcome outcome, CommandStatus status) {
    outcome.status = status;
    view.Window().ShowMessage(Tr(FailureMessage(status)), MessageKind::Error);
    return outcome;
}

}  // namespace

Message FailureMessage(CommandStatus status) {
    switch (status) {
        case CommandStatus::NoMemory:
            return kMessageNoMemory;
        case CommandStatus::BadLights:
            return kMessageBadLights;
        default:
            return kMessageBug;
    }
}

std::string FormatIterationLine(int iterations) {
    return Format(Tr("反復回数: %d \n"), iterations);
}

std::string FormatStoppedLine(int iterations) {
    return Format(Tr("%d 回の反復の後で中断しました\n"), iterations);
}

Outcome RunMethod(CTevraView& view, Method& method, Stages stages, bool report) {
    Outcome outcome;
    if (!view.IsUsable()) return outcome;
    WaitCursor wait(view.Window());
    if (method.ReadsLoadedPairs() && !Ready(view, view.MODE_SHADING)) return outcome;
    // Only a refinement alone needs these flags beforehand; when both stages run, the estimate
    // below sets them.
    if (stages == Stages::Refine &&
        (!Ready(view, view.MODE_ALBEDO) || !Ready(view, view.MODE_NORMAL)))
        return outcome;
    // Started after the checks, so the measured time begins with the work itself.
    const RunClock clock;

    if (stages != Stages::Refine) {
        const StageResult estimate = method.Estimate(view);
        // Returning before SetReady leaves this stage's flags as they were.
        if (estimate.status != CommandStatus::Done) return Failed(view, outcome, estimate.status);
        SetReady(view, {view.MODE_ALBEDO, view.MODE_ZENITH, view.MODE_AZIMUTH, view.MODE_NEEDLE,
                        view.MODE_NORMAL});
        view.m_displayMode = view.MODE_ALBEDO;
        outcome.methodLines += estimate.lines;
    }
    if (stages != Stages::Estimate) {
        const StageResult refine = method.Refine(view);
        if (refine.status != CommandStatus::Done) return Failed(view, outcome, refine.status);
        // A lone pixel is reported with an error box, but the run goes on and still ends as Done.
        if (refine.lonePixel) view.Window().ShowMessage(Tr(kMessageBug), MessageKind::Error);
        SetReady(view, {view.MODE_ALBEDO_NEW, view.MODE_ZENITH_NEW, view.MODE_AZIMUTH_NEW,
                        view.MODE_NEEDLE_NEW, view.MODE_NORMAL_NEW});
        // The rendering is under the loaded lights.
        if (method.ReadsLoadedPairs()) SetReady(view, {view.MODE_RENDER});
        // Replaces the mode the estimate set, so a run of both stages ends on the updated albedo.
        view.m_displayMode = view.MODE_ALBEDO_NEW;
        outcome.iterations = refine.iterations;
        outcome.stopped = refine.stopped;
        outcome.lonePixel = refine.lonePixel;
        outcome.methodLines += refine.lines + FormatIterationLine(refine.iterations) +
                               (refine.stopped ? FormatStoppedLine(refine.iterations) : "");
    }
    outcome.status = CommandStatus::Done;
    // Comes after both stages, so the radio mark follows the last m_displayMode.
    view.CheckModeRadio(view.m_displayMode);
    view.UpdateDisplayBits();
    view.Window().InvalidateView(true);

    // Stopped before the report box opens, so the time the user spends reading it is not counted.
    clock.Stop(outcome);
    // Without a report the caller still gets the times, the iteration count and the method's
    // lines.
    if (!report) return outcome;
    outcome.report =
        FormatCompletionReport(outcome.startTime, outcome.endTime, outcome.elapsedMilliseconds) +
        outcome.methodLines;
    view.Window().ShowMessage(outcome.report, MessageKind::Report);
    return outcome;
}

}  // namespace tevra
