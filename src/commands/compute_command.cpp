#include "commands/compute_command.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "basics/parallel.h"
#include "basics/translation.h"
#include "commands/view_commands.h"

namespace tevra {

ComputeSettings ComputeSettingsOf(const CTevraView& view) {
    ComputeSettings settings;
    settings.epsilon = view.m_epsilon;
    settings.threads = ResolveThreadCount(view.m_threadCount);
    return settings;
}

void CTevraView::OnCompute() {
    if (!m_usable) return;
    WaitCursor wait(m_window);
    if (!m_modeReady[static_cast<std::size_t>(MODE_SHADING)]) return;

    const std::int64_t startTime = static_cast<std::int64_t>(std::time(nullptr));
    const auto startTick = std::chrono::steady_clock::now();

    const ComputeStatus status =
        RunCompute(InputSetOf(*this), ComputeSettingsOf(*this), m_normal, m_albedo);
    if (status != ComputeStatus::Done) {
        const Message message = status == ComputeStatus::NoMemory    ? kMessageNoMemory
                                : status == ComputeStatus::BadLights ? kMessageBadLights
                                                                     : kMessageBug;
        m_window.ShowMessage(Tr(message), MessageKind::Error);
        return;
    }

    for (const int id : {MODE_ALBEDO, MODE_ZENITH, MODE_AZIMUTH, MODE_NEEDLE, MODE_NORMAL})
        m_modeReady[static_cast<std::size_t>(id)] = 1;
    m_displayMode = MODE_ALBEDO;
    CheckModeRadio(MODE_ALBEDO);
    UpdateDisplayBits();
    m_window.InvalidateView(true);

    const std::int64_t endTime = static_cast<std::int64_t>(std::time(nullptr));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - startTick);
    m_window.ShowMessage(
        FormatCompletionReport(startTime, endTime, static_cast<std::uint32_t>(elapsed.count())),
        MessageKind::Report);
}

}  // namespace tevra
