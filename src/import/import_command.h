// The command line of tevra-import.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tevra::import {

// Runs tevra-import with the arguments after the program name; reports go to out, errors to
// err. Returns the exit status: 0 on success and for --help, 1 for a set that cannot be imported
// or options that do not fit together, CLI11's codes for arguments it cannot parse.
int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace tevra::import
