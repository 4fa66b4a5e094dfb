/*
 * Starts a program with fork and execv, captures what it writes and returns the text with its exit
 * status. The child redirects its own streams before execv; the parent waits for it and only then
 * reads the files back from the scratch folder. On a terminal, standard error is read live from
 * the pseudo-terminal, ahead of the wait. Both functions use the name child.out, so runs that
 * share a scratch folder must not overlap.
 */
#include "support/run_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "support/files.h"

namespace tevra::testing {

namespace {

// The pointers borrow the strings' storage, so program and arguments must outlive the result. The
// closing null is how execv finds the end.
std::vector<char*> Arguments(const std::string& program,
                             const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Blocks until the child ends and reaps it. A child killed by a signal has no exit code and gives
// -1.
int ExitStatus(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& scratchFolder, const std::string& folder) {
    const std::string outPath = scratchFolder + "/child.out";
    const std::string errPath = scratchFolder + "/child.err";
    std::vector<char*> argv = Arguments(program, arguments);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit skips the exit handlers and stdio buffers copied from the parent. 127 is also the
        // shell's status for a command it cannot find.
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // Changing folder after the opens keeps a relative scratchFolder relative to the parent's
        // folder; a relative program path is looked up in the new one.
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProcessResult result;
    result.status = ExitStatus(child);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

ProcessResult RunProcessOnTerminal(const std::string& program,
                                   const std::vector<std::string>& arguments,
                                   const std::string& scratchFolder) {
    const std::string outPath = scratchFolder + "/child.out";
    std::vector<char*> argv = Arguments(program, arguments);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) throw std::runtime_error("forkpty failed");
    if (child == 0) {
        // Standard input and error stay on the terminal; the output goes to a file.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProcessResult result;
    char buffer[4096];
    // Drained before the wait: a child that filled the terminal's buffer would block in its write
    // and never exit.
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            result.err.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // the child closed the terminal (EIO) or it ended
    }
    close(terminal);
    result.status = ExitStatus(child);
    result.out = ReadFile(outPath);
    return result;
}

}  // namespace tevra::testing
