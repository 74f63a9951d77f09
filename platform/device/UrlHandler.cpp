/*
 * Starts an opener program for each acceptable URL and keeps its process id in children_ until
 * Reap collects it. Open reaps before it spawns, so finished children do not pile up between
 * calls.
 */
#include "platform/device/UrlHandler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace rs {

// Does not wait, so an opener that is still running cannot hold up destruction.
SystemUrlHandler::~SystemUrlHandler() { Reap(false); }

bool SystemUrlHandler::Open(const std::string& url) {
  Reap(false);
  if (!Acceptable(url)) {
    Log::Error(
        "OpenURL: refused a URL that is empty, starts with \"-\" or holds control "
        "characters");
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener's chatter must not mix with the runner's own standard output.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // Returns the error number itself, which is why strerror is given the result and not errno.
  const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    Log::Error("OpenURL: cannot start " + program_ + ": " + std::strerror(error));
    return false;
  }
  children_.push_back(child);
  return true;
}

void SystemUrlHandler::Reap(bool wait) {
  std::erase_if(children_, [wait](pid_t child) {
    int status = 0;
    const pid_t done = waitpid(child, &status, wait ? 0 : WNOHANG);
    // With WNOHANG a running child gives 0 and stays listed; ECHILD means there is nothing left to
    // collect, so the entry goes too.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

}  // namespace rs
