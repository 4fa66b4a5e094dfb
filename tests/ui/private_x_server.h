// A private X server for GUI tests that need a real window system: Xvfb on a display number
// that it picks itself (so parallel tests never meet), ended with the object.
#pragma once

#include <sys/types.h>

#include <string>

class PrivateXServer {
  public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Starts Xvfb with one screen ("1280x1024x24") and waits until it takes connections.
    // False, with the reason in Failure(), when Xvfb is missing or does not start.
    bool Start(const std::string& screen);
    // ":N" once started.
    const std::string& Display() const { return m_display; }
    const std::string& Failure() const { return m_failure; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_failure;
};
