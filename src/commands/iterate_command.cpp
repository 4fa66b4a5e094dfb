#include "commands/iterate_command.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "commands/compute_command.h"
#include "commands/view_commands.h"

namespace tevra {

namespace {

// The millisecond tick count, wrapping like a 32-bit tick counter.
std::uint32_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

}  // namespace

std::string FormatProgressLine(int iterations, double albedoChange, double normalChange) {
    return Format(Tr("ループ%d アルベドの更新%f 法線の更新%f"), iterations, albedoChange,
                  normalChange);
}

std::string FormatStoppedLine(int iterations) {
    return Format(Tr("%d 回の反復の後で中断しました\n"), iterations);
}

RefinementRule RefinementRuleOf(const CTevraView& view) {
    return RefinementRule{view.m_epsilon, view.Refinement()};
}

void CTevraView::OnComputeIterate() { ComputeIterate(*this, CandidateStore::Automatic); }

void ComputeIterate(CTevraView& view, CandidateStore store) {
    WaitCursor wait(view.Window());
    if (!view.m_modeReady[view.MODE_SHADING] || !view.m_modeReady[view.MODE_ALBEDO] ||
        !view.m_modeReady[view.MODE_NORMAL])
        return;
    const std::int64_t startTime = static_cast<std::int64_t>(std::time(nullptr));
    const std::uint32_t startTick = TickCount();

    IterateSettings settings;
    settings.rule = RefinementRuleOf(view);
    settings.firstChange = view.m_huge;
    settings.store = store;
    settings.threads = ResolveThreadCount(view.m_threadCount);
    const IterateMaps maps{&view.m_albedo, &view.m_normal, &view.m_albedoNew, &view.m_normalNew};
    IterateProgress progress;
    progress.started = [&] {
        view.m_modeReady[view.MODE_ALBEDO_NEW] = 1;
        view.m_displayMode = view.MODE_ALBEDO_NEW;
    };
    progress.stopBefore = [&](int iteration, const IterationChanges& previous) {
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
    const IterateOutcome outcome = RunIterate(InputSetOf(view), settings, maps, progress);
    if (outcome.status == RefinementRun::Status::NoMemory) {
        view.Window().ShowMessage(Tr(kMessageNoMemory), MessageKind::Error);
        return;
    }
    if (outcome.status == RefinementRun::Status::BadLights) {
        view.Window().ShowMessage(Tr(kMessageBadLights), MessageKind::Error);
        return;
    }
    if (outcome.lonePixel) view.Window().ShowMessage(Tr(kMessageBug), MessageKind::Error);

    view.m_modeReady[view.MODE_ALBEDO_NEW] = 1;
    view.m_modeReady[view.MODE_ZENITH_NEW] = 1;
    view.m_modeReady[view.MODE_AZIMUTH_NEW] = 1;
    view.m_modeReady[view.MODE_NEEDLE_NEW] = 1;
    view.m_modeReady[view.MODE_NORMAL_NEW] = 1;
    view.m_modeReady[view.MODE_RENDER] = 1;
    view.m_displayMode = view.MODE_ALBEDO_NEW;
    view.CheckModeRadio(view.MODE_ALBEDO_NEW);
    view.UpdateDisplayBits();
    view.Window().InvalidateView(true);

    const std::int64_t endTime = static_cast<std::int64_t>(std::time(nullptr));
    const std::uint32_t endTick = TickCount();
    const std::string report =
        FormatCompletionReport(startTime, endTime, endTick - startTick) +
        Format(Tr("反復回数: %d \n"), outcome.iterations) +
        (outcome.stopped ? FormatStoppedLine(outcome.iterations) : std::string());
    view.Window().ShowMessage(report, MessageKind::Report);
}

}  // namespace tevra
