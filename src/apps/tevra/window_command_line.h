// The command line of the desktop program: FILE..., --help and --version, and Qt's own options
// (-platform, -style ...), which Qt takes out of the arguments when it starts.
#pragma once

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tevra::apps {

// Before Qt starts, so that they work without a display (the manual page is made from them at
// build time): when the arguments ask for the help or the version, prints it on out and
// returns 0. Everything else, Qt's options and unknown ones too, is left for later.
std::optional<int> AnswerInfoOption(int argc, const char* const* argv,
                                    std::ostream& out = std::cout, std::ostream& err = std::cerr);

// After Qt has taken its own options out of the arguments: fills files with the files to open.
// Returns nothing when the program is to start; 2 after a message on err for an option the
// program does not know.
std::optional<int> ParseWindowCommandLine(int argc, const char* const* argv,
                                          std::vector<std::string>& files,
                                          std::ostream& out = std::cout,
                                          std::ostream& err = std::cerr);

}  // namespace tevra::apps
