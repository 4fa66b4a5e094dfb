// A one-line progress bar for the refinement on a terminal: iteration, changes, elapsed time.
#pragma once

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace tevra::batch {

// The text of the bar when an iteration starts: iteration is the number done so far, so the
// one running, iteration + 1 of limit, is shown and filled in. The changes are those of the
// iteration before; one at or above 1e30 (the start value) shows as "-". Elapsed seconds show
// as hours:minutes:seconds.
std::string FormatProgressLine(int iteration, int limit, double albedoChange, double normalChange,
                               double elapsedSeconds, int barWidth = 30);

// The expected remaining time after done of limit iterations took elapsedSeconds, at the pace
// so far: " 残り最大 hh:mm:ss" (the stop test may end the refinement sooner), or an empty text
// before the first iteration has ended or when none remain.
std::string FormatRemaining(int done, int limit, double elapsedSeconds);

// Redraws the bar in place with a carriage return, at most ten times a second, and ends its line
// when finished. Time runs from the first update.
class ProgressBar {
  public:
    explicit ProgressBar(std::ostream& out) : m_out(out) {}
    void SetLimit(int limit) { m_limit = limit; }
    void Update(int iteration, double albedoChange, double normalChange);
    // Draws the last state received and ends the line; does nothing when nothing was drawn.
    void Finish();

  private:
    using Clock = std::chrono::steady_clock;
    struct State {
        int iteration;
        double albedoChange;
        double normalChange;
    };
    void Draw(const State& state);

    std::ostream& m_out;
    int m_limit = 0;
    std::optional<Clock::time_point> m_start;
    Clock::time_point m_lastDraw;
    std::optional<State> m_last;
    bool m_drawnLast = false;
};

}  // namespace tevra::batch
