// What a command did, as a value: the front ends turn it into message boxes, the radio mark and
// a repaint (the window), lines of output (the batch tool), or read it (the tests).
#pragma once

#include <cstdint>
#include <string>

#include "basics/translation.h"

namespace tevra {

enum class CommandStatus {
    Done,       // the command ran to its end
    Ignored,    // its preconditions did not hold: nothing changed and nothing is told
    NoMemory,   // "メモリが足りません"
    BadLights,  // "光源方向がおかしなことになっています"
    Bug,        // "プログラムにバグがあります"
};

struct Outcome {
    CommandStatus status = CommandStatus::Ignored;
    int iterations = 0;      // refinement iterations (or sweeps) completed
    bool stopped = false;    // the user ended the refinement early
    bool lonePixel = false;  // some pixel had no neighbour (told, and the run went on)
    // The completion report's fields: calendar seconds at the start and the end, the elapsed
    // milliseconds (modulo 2^32), and the lines after them that name the method and the count.
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::uint32_t elapsedMilliseconds = 0;
    std::string methodLines;
    std::string report;  // the whole report as shown; empty when none was shown

    bool Done() const { return status == CommandStatus::Done; }
};

// The message box text of a failed status (not Done, not Ignored).
Message FailureMessage(CommandStatus status);

}  // namespace tevra
