// The command line of the desktop program: FILE..., --help and --version, and Qt's own options
// (-platform, -style ...), which Qt takes out of the arguments when it starts.
#pragma once

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tevra::apps {

// The arguments without Qt's own options and their values, program name first.
std::vector<const char*> WithoutQtOptions(int argc, const char* const* argv);

// Before Qt starts, so that the help, the version and usage errors need no display (the manual
// page is made from the help at build time): fills files with the files to open, passing over
// Qt's options. Returns nothing when the program is to start; 0 after the help or the version
// on out; 2 after a message on err for an option the program does not know.
std::optional<int> ParseWindowCommandLine(int argc, const char* const* argv,
                                          std::vector<std::string>& files,
                                          std::ostream& out = std::cout,
                                          std::ostream& err = std::cerr);

}  // namespace tevra::apps
