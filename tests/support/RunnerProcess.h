#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rs::test {

/// What a run of the railstrike binary left: its exit status and both output streams.
struct RunnerResult {
  int status;
  std::string out;
  std::string err;
};

/// The whole content of a file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Runs the runner named by RS_RUNNER (the build's binary by default) with `args`, prefixed by
/// `environment` ("" or "env NAME=VALUE" and the like); the test's own paths need no quoting.
/// XDG_DATA_HOME and XDG_CACHE_HOME point into fresh folders of the test's own.
inline RunnerResult RunRunner(const std::string& args, const std::string& environment = "") {
  const char* runner = std::getenv("RS_RUNNER");
  if (!runner) runner = "build/bin/railstrike";
  const auto dir =
      std::filesystem::temp_directory_path() / ("rs-runner-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Every run starts with fresh preferences of its own, never the user's: a test that keeps
  // them across runs passes --data-dir.
  const auto data = dir / "data";
  std::filesystem::remove_all(data);
  const auto cache = dir / "cache";
  std::filesystem::remove_all(cache);
  const std::string command =
      "XDG_DATA_HOME=" + data.string() + " XDG_CACHE_HOME=" + cache.string() + " " + environment +
      " " + runner + " " + args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  const int raw = std::system(command.c_str());
  return {WEXITSTATUS(raw), ReadFile(dir / "out"), ReadFile(dir / "err")};
}

/// The runner (as RunRunner finds it) going on in the background until it is interrupted, its
/// output going to `dir`/out and `dir`/err.
class BackgroundRunner {
 public:
  BackgroundRunner(const std::string& args, const std::filesystem::path& dir) : err_(dir / "err") {
    const char* runner = std::getenv("RS_RUNNER");
    const std::string command = std::string("exec ") + (runner ? runner : "build/bin/railstrike") +
                                " " + args + " >" + (dir / "out").string() + " 2>" + err_.string();
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~BackgroundRunner() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  /// Interrupts the runner and gives its exit status.
  int Stop() {
    kill(pid_, SIGINT);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Err() const { return ReadFile(err_); }

 private:
  std::filesystem::path err_;
  pid_t pid_ = -1;
};

/// Waits up to a minute for `done`; false when it never came.
inline bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace rs::test
