// --help and --version of the desktop program, answered before Qt starts, so that they work
// without a display (the manual page is generated from them at build time).
#pragma once

#include <optional>
#include <ostream>

namespace tevra::ui {

// When the arguments after the program name ask for the help or the version, writes it to out
// and returns the exit status (0); otherwise returns nothing and the program starts as usual.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv, std::ostream& out);

}  // namespace tevra::ui
