/*
 * Shows a label, an optional count and the elapsed time for a step, drawn from a timer thread so
 * that the working thread need not report anything. Begin starts the thread, Tick waits out the
 * delay and then redraws every 200 ms, and Finish stops and joins it. The label, counts, flags and
 * start time are shared under m_mutex, and m_wake cuts the waits short when m_running turns false.
 */
#include "batch/step_progress.h"

#include <algorithm>
#include <cstdio>

#include "basics/translation.h"

namespace tevra::batch {

std::string FormatClock(double seconds) {
    // Clamped before the conversion, so a clock that misbehaves cannot overflow the integer.
    const long s = static_cast<long>(std::clamp(seconds, 0.0, 359999.0));
    char text[32];
    // 3725 seconds give 01:02:05.
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string FormatStepLine(const std::string& label, int done, int total, double elapsedSeconds) {
    std::string line = label;
    if (total > 0) line += " " + std::to_string(done) + "/" + std::to_string(total);
    return line + Tr(" 経過 ") + FormatClock(elapsedSeconds);
}

StepProgress::StepProgress(std::ostream& out, bool enabled, Clock::duration delay)
    : m_out(out), m_enabled(enabled), m_delay(delay) {}

void StepProgress::Begin(const std::string& label, int total) {
    // Comes before the lock, because Finish takes the same mutex, and joins the old thread,
    // because assigning to a thread that is still joinable ends the program.
    Finish();
    if (!m_enabled) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_label = label;
    m_done = 0;
    m_total = total;
    m_start = Clock::now();
    m_running = true;
    m_drawn = false;
    m_timer = std::thread([this] { Tick(); });
}

void StepProgress::Advance(int done) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Just stores the count; the timer's next redraw shows it.
    m_done = done;
}

void StepProgress::Finish() {
    {
        // The lock is dropped before the join: Tick needs the mutex to return from its wait, so
        // joining with it held would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running) return;
        m_running = false;
    }
    m_wake.notify_all();
    m_timer.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_drawn) return;
    Draw();  // the last count on screen when the line ends
    m_out << '\n';
    m_out.flush();
    m_drawn = false;
}

void StepProgress::Tick() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A step that ends within the delay returns here with m_drawn still false, so Finish prints no
    // line for it.
    if (m_wake.wait_for(lock, m_delay, [this] { return !m_running; })) return;
    do {
        Draw();
        m_drawn = true;
    } while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return !m_running; }));
}

void StepProgress::Draw() {
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_start).count();
    // "\x1b[K" clears what a longer earlier line left behind.
    m_out << '\r' << FormatStepLine(m_label, m_done, m_total, elapsed) << "\x1b[K";
    m_out.flush();
}

}  // namespace tevra::batch
