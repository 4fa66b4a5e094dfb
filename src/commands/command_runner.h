// The one routine that runs a method's stages as a command of the workspace.
#pragma once

#include "commands/method.h"
#include "commands/outcome.h"

namespace tevra {

class CTevraView;

// Runs the stages under the wait cursor. Ignored, without a word, unless a set is loaded (and,
// for the refinement alone, an estimate exists). A failed stage is told in its message box and
// ends the run, with the flags of that stage left as they were. Otherwise sets the ready flags of
// what was made (the estimate: albedo, zenith, azimuth, needle map and normal; the refinement
// the updated ones and, for a method that reads the loaded pairs, the rendering), shows the last
// result's albedo with its radio mark, and, when report is set, shows the completion report: the
// times, the method's lines and, after a refinement, "反復回数: N \n" (and the line of a stopped
// run).
Outcome RunMethod(CTevraView& view, Method& method, Stages stages, bool report = true);

// The lines of the report after a refinement: the count, and the line of a stopped run.
std::string FormatIterationLine(int iterations);
std::string FormatStoppedLine(int iterations);

}  // namespace tevra
