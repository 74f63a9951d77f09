#pragma once

#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace rs::test
