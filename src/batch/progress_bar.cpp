/*
 * Turns the state of an iterative run into one terminal line and redraws it in place. ProgressBar
 * keeps the latest state, the time of the first update and the time of the last draw; Update
 * stores each state but draws at a limited rate, and Finish makes up for a state that was stored
 * and not shown. The two Format functions hold no state, so the text depends on their arguments
 * alone. The limit is 0 until SetLimit is called, and the bar then shows as full.
 */
#include "batch/progress_bar.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "basics/translation.h"
#include "batch/step_progress.h"

namespace tevra::batch {

namespace {

std::string Change(double value) {
    // The negated test also catches NaN, which compares false with everything and so shows as "-"
    // too.
    if (!(value < 1e30)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

}  // namespace

std::string FormatProgressLine(int iteration, int limit, double albedoChange, double normalChange,
                               double elapsedSeconds, int barWidth) {
    // At INT_MAX the count stays as it is, since adding one would overflow.
    const int running = iteration < INT_MAX ? iteration + 1 : iteration;
    const double fraction =
        limit > 0 ? std::clamp(static_cast<double>(running) / limit, 0.0, 1.0) : 1.0;
    // Rounds down: iteration 49 of 100 at width 30 runs as number 50, fraction 0.5, so 15 '#' and
    // 15 '-'.
    const int filled = static_cast<int>(fraction * barWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(barWidth - filled), '-');

    // Clamped before the conversion, so a clock that misbehaves cannot overflow the integer.
    const long seconds = static_cast<long>(std::clamp(elapsedSeconds, 0.0, 359999.0));
    char elapsed[64];
    std::snprintf(elapsed, sizeof elapsed, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    char counter[32];
    std::snprintf(counter, sizeof counter, "%d/%d", running, limit);
    return std::string(Tr("反復 ")) + counter + " [" + bar + Tr("] アルベドの更新 ") +
           Change(albedoChange) + Tr(" 法線の更新 ") + Change(normalChange) + Tr(" 経過 ") +
           elapsed;
}

std::string FormatRemaining(int done, int limit, double elapsedSeconds) {
    if (done <= 0 || limit <= done || !(elapsedSeconds >= 0.0)) return {};
    // 10 of 40 iterations in 20 s is 2 s each, so the 30 left give 00:01:00.
    const double remaining = elapsedSeconds / done * (static_cast<double>(limit) - done);
    return Tr(" 残り最大 ") + FormatClock(remaining);
}

void ProgressBar::Update(int iteration, double albedoChange, double normalChange) {
    const Clock::time_point now = Clock::now();
    m_last = State{iteration, albedoChange, normalChange};
    m_drawnLast = false;
    // The first update starts the clock and is drawn at once; later ones within 100 ms of a draw
    // stay in m_last for Finish.
    if (!m_start) {
        m_start = now;
    } else if (now - m_lastDraw < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastDraw = now;
    Draw(*m_last);
}

void ProgressBar::Finish() {
    if (!m_last) return;
    if (!m_drawnLast) Draw(*m_last);
    m_out << '\n';
    m_out.flush();
    // Clearing both makes a second Finish do nothing and lets the next Update start a new clock.
    m_last.reset();
    m_start.reset();
}

void ProgressBar::Draw(const State& state) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - *m_start).count();
    // "\x1b[K" clears what a longer earlier line left behind.
    m_out << '\r'
          << FormatProgressLine(state.iteration, m_limit, state.albedoChange, state.normalChange,
                                elapsed)
          << FormatRemaining(state.iteration, m_limit, elapsed) << "\x1b[K";
    m_out.flush();
    m_drawnLast = true;
}

}  // namespace tevra::batch
