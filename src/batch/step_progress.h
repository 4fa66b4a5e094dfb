// A progress line on a terminal for the steps of the batch tool that report nothing while they
// run (Open, Compute) or report file by file (the Save series): drawn only when the step takes
// longer than a delay, redrawn by a timer thread, ended before anything else is printed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace tevra::batch {

// The text of a step's line: its label, "done/total" when the step counts (total > 0), and the
// elapsed time as hours:minutes:seconds.
std::string FormatStepLine(const std::string& label, int done, int total, double elapsedSeconds);

// Hours:minutes:seconds of a count of seconds, limited to 0 … 99:59:59.
std::string FormatClock(double seconds);

class StepProgress {
  public:
    using Clock = std::chrono::steady_clock;
    // Nothing is drawn unless enabled; a step's line appears once it has run for delay.
    StepProgress(std::ostream& out, bool enabled, Clock::duration delay = std::chrono::seconds(1));
    ~StepProgress() { Finish(); }
    StepProgress(const StepProgress&) = delete;
    StepProgress& operator=(const StepProgress&) = delete;

    // Starts a step (ending one still running); total > 0 makes it a counted step.
    void Begin(const std::string& label, int total = 0);
    // The count of a counted step so far.
    void Advance(int done);
    // Stops the timer and ends the line when one was drawn. Safe to call at any time.
    void Finish();

  private:
    void Tick();
    void Draw();  // with m_mutex held

    std::ostream& m_out;
    bool m_enabled;
    Clock::duration m_delay;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_timer;
    bool m_running = false;
    bool m_drawn = false;
    std::string m_label;
    int m_done = 0;
    int m_total = 0;
    Clock::time_point m_start;
};

}  // namespace tevra::batch
