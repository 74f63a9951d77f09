#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rs {

/// The runner's command line.
struct Options {
  std::string scene;
  bool headless = false;
  int frames = 600;
  /// --frames was given: the window ends after that many frames instead of when closed.
  bool framesGiven = false;
  float dt = 1.0f / 60.0f;
  /// --dt was given: the window steps it too instead of the measured frame time.
  bool dtGiven = false;
  std::string input;
  bool autoplay = false;
  int runs = 1;
  bool check = false;
  std::string trace;
  uint32_t seed = 0;
  std::string dataDir;
  /// --now: the app clock's start, local time, "YYYY-MM-DDTHH:MM:SS"; empty for the real clock.
  std::string now;
  std::string cacheDir;
  bool offline = false;
  std::string size;
  int dpi = 0;
  std::string screenshot;
  int screenshotFrame = 1;
};

}  // namespace rs
