// The command line of tevra-import.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tevra::import {

// Runs tevra-import with the arguments after the program name; reports go to out, errors to
// err. Returns the exit status: 0 on success and for --help, 1 for a file that cannot be read or
// written and for too little memory, 2 for a usage error (arguments that cannot be parsed, a bad
// prefix or thread count) and for input that does not fit together (counts, sizes, shapes,
// values).
int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

}  // namespace tevra::import
