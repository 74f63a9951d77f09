#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace rs::test {

/// The id of a process that has ended: a child that exits at once, reaped.
inline pid_t EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

/// A child process that sleeps while the object lives (another running instance).
class SleepingProcess {
 public:
  SleepingProcess() : pid_(::fork()) {
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~SleepingProcess() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  SleepingProcess(const SleepingProcess&) = delete;
  SleepingProcess& operator=(const SleepingProcess&) = delete;
  pid_t Id() const { return pid_; }

 private:
  pid_t pid_;
};

/// The name of the partial file process `pid` would write for `target` ("NAME..partial-PID-N").
inline std::string PartialNameOf(const std::string& target, pid_t pid, int n = 0) {
  return target + "..partial-" + std::to_string(pid) + "-" + std::to_string(n);
}

}  // namespace rs::test
