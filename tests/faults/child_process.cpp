/*
 * Runs a test body in a forked child and brings its text report and way of ending back to the
 * parent. The report crosses a pipe: the child writes it once the body has returned or thrown, and
 * the parent polls and reads until end of file or the deadline. Only then does the parent wait for
 * the process and sort its status into a ChildOutcome, so a report longer than the pipe's buffer
 * does not leave both sides waiting.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace tevra::testing {

std::string ChildOutcome::Describe() const {
    // Tested first, since a child killed at the deadline normally carries a signal as well.
    if (timedOut) return "timed out; report: " + report;
    if (!exited) return "ended by signal " + std::to_string(signal) + "; report: " + report;
    return "exit code " + std::to_string(exitCode) + "; report: " + report;
}

ChildOutcome RunInChild(const std::function<int(std::string& report)>& body, int timeoutSeconds) {
    ChildOutcome outcome;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.report = "pipe failed";
        return outcome;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        outcome.report = "fork failed";
        ::close(fds[0]);
        ::close(fds[1]);
        return outcome;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::setpgid(0, 0);
        std::string report;
        int code = 0;
        try {
            code = body(report);
        } catch (const std::exception& error) {
            report += std::string("uncaught exception: ") + error.what();
            code = 99;
        }
        const char* at = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t put = ::write(fds[1], at, left);
            if (put <= 0) break;
            at += put;
            left -= static_cast<std::size_t>(put);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            outcome.timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;  // the child closed its end: it has ended
        outcome.report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    // The group goes first, to catch processes the body started; the child is also killed by its
    // own id in case it had not yet made its group. The waitpid below has no timeout, so this must
    // come before it.
    if (outcome.timedOut) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        outcome.exited = !outcome.timedOut;
        outcome.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}

bool DropRootPrivileges(std::string& why) {
    if (::geteuid() != 0) return true;
    const uid_t nobody = 65534;
    // The order counts: after setuid the process no longer has the right to change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
        why = std::string("cannot become nobody: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tevra::testing
