// Runs a piece of a test in a child process, so that a hang, a crash, a lowered resource limit
// or dropped privileges stay there. The child reports back in text.
#pragma once

#include <functional>
#include <string>

namespace tevra::testing {

struct ChildOutcome {
    bool timedOut = false;  // the child was still running at the deadline and was killed
    bool exited = false;    // it ended by returning from the body
    int exitCode = -1;
    int signal = 0;      // the signal that ended it, when it did not exit
    std::string report;  // what the body wrote into its report

    // One line for a failed expectation.
    std::string Describe() const;
};

// Forks; the child runs body(report) and ends with its return value as the exit code, without
// running destructors of the parent's objects. The parent waits at most timeoutSeconds, then
// kills the child's process group.
ChildOutcome RunInChild(const std::function<int(std::string& report)>& body, int timeoutSeconds);

// In a child: gives up root for the "nobody" user, so that permission bits apply. Returns false
// (with the reason in why) when that is impossible; true when not root to begin with.
bool DropRootPrivileges(std::string& why);

}  // namespace tevra::testing
