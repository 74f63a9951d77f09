#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace rs::test {

/// A private X server for a test or benchmark: Xvfb on a display number it picks itself (so
/// parallel tests never share one), stopped when this goes. While it runs, Use() points DISPLAY
/// at it and selects software GL and SDL's dummy audio driver for this process and its children.
class XvfbServer {
 public:
  /// Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"); Display() stays empty and
  /// Error() says why when it cannot start.
  explicit XvfbServer(const std::string& screen = "1280x2048x24") {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      error_ = "pipe failed";
      return;
    }
    // The server writes its display number to this descriptor once it accepts connections.
    const int childFd = fds[1] == kDisplayFd ? kDisplayFd + 1 : kDisplayFd;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fdText = std::to_string(childFd);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fdText, "-screen", "0",
                                     screen, "-nolisten",  "tcp",  "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = -1;
      error_ = "cannot start Xvfb (is the xvfb package installed?)";
    } else {
      ReadDisplay(fds[0]);
    }
    close(fds[0]);
  }
  ~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// ":N", or empty when the server did not start.
  const std::string& Display() const { return display_; }
  /// Why the server did not start.
  const std::string& Error() const { return error_; }
  /// Points this process (and what it starts) at the server, with software GL and silent audio.
  void Use() const {
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

 private:
  static constexpr int kDisplayFd = 9;
  static constexpr int kStartMilliseconds = 20000;

  void ReadDisplay(int fd) {
    std::string number;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, kStartMilliseconds) == 1) {
      char c = 0;
      if (read(fd, &c, 1) != 1) break;  // the server ended before it was ready
      if (c == '\n') {
        display_ = ":" + number;
        return;
      }
      number += c;
    }
    error_ = "Xvfb did not start";
  }

  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace rs::test
