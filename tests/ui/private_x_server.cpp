#include "private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

PrivateXServer::~PrivateXServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

bool PrivateXServer::Start(const std::string& screen) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        m_failure = "no pipe";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        m_failure = "no fork";
        return false;
    }
    if (pid == 0) {
        close(pipeEnds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(pipeEnds[1]);
        // -displayfd: the server chooses a free display and writes its number to the pipe
        // once it listens.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    m_pid = pid;
    std::string number;
    for (;;) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, 20000) <= 0) break;
        char c = 0;
        const ssize_t got = read(pipeEnds[0], &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        m_failure = "Xvfb did not start (is the package xvfb installed?)";
        return false;
    }
    m_display = ":" + number;
    return true;
}
