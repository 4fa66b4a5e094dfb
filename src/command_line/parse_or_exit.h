// The command line of every program: the same --help and --version, the same exit statuses,
// and the same check that the report reached the standard output.
#pragma once

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>

namespace tevra::apps {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the work failed: a file, the memory, the input's values
inline constexpr int kExitUsage = 2;    // the command line cannot be run as given

// -h,--help and --version (printing "PROGRAM VERSION"), described in the program's language.
void AddInfoOptions(CLI::App& app, const std::string& program);
// The same with descriptions of the program's own (a tool that speaks only English).
void AddInfoOptions(CLI::App& app, const std::string& program, const std::string& helpText,
                    const std::string& versionText);

// Parses the command line into the app's variables. Returns nothing when the program is to go
// on; otherwise the status to end with at once: 0 after the help or the version on out, 2 after
// the parser's message on err (whatever the parser's own code for the error).
std::optional<int> ParseOrExit(CLI::App& app, int argc, const char* const* argv,
                               std::ostream& out = std::cout, std::ostream& err = std::cerr);

// The status to end with once the work is done: a report that could not be written to the
// standard output (a full disc, a closed pipe) is no success. Flushes std::cout; when that
// fails, prints cannotWrite (already in the program's language) with the system's reason on
// std::cerr and turns a success into kExitFailure.
int StatusAfterReport(int status, const char* cannotWrite);

}  // namespace tevra::apps
