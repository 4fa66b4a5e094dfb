// Runs a program as a child process and collects its exit status and both output streams.
#pragma once

#include <string>
#include <vector>

namespace tevra::testing {

struct ProcessResult {
    int status = -1;  // the exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs program with arguments in folder (the current one when empty), with no standard input.
// Both output streams go to files in scratchFolder, then into the result.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& scratchFolder, const std::string& folder = "");

// The same with standard error on a pseudo-terminal, as when a user runs the program in a
// terminal window; err holds what the terminal received.
ProcessResult RunProcessOnTerminal(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& scratchFolder);

}  // namespace tevra::testing
