#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/WebRequest.h"
#include "platform/routines/Clock.h"
#include "platform/scene/SceneLoader.h"

namespace rs {

/// The runner's command line.
struct Options {
  /// Longest run in frames: about 19 days of play at 60 frames a second.
  static constexpr int kMaxFrames = 100'000'000;
  /// Most runs --autoplay plays in one program.
  static constexpr int kMaxRuns = 1'000'000;
  /// Without --frames, --autoplay ends when its runs have ended, or at this many frames for each
  /// run asked (about 28 minutes of play at 60 frames a second; a run of the default stage takes
  /// about 15 seconds): a stage that never ends a run stops there instead of playing for ever.
  static constexpr int kAutoplayFramesPerRun = 100'000;
  /// Seconds per frame accepted by --dt: the frame deltas the engine's clock takes.
  static constexpr float kMinDt = Clock::kMinFrameDeltaTime;
  static constexpr float kMaxDt = Clock::kMaxFrameDeltaTime;
  /// Widest and tallest screen --size accepts, in pixels.
  static constexpr int kMaxScreenSide = 8192;
  /// Densest screen --dpi accepts.
  static constexpr int kMaxDpi = 10'000;

  /// The scene as given; empty for the default stage. AssetFolder::Scene finds the file.
  std::string scene;
  bool headless = false;
  int frames = 600;
  /// --frames was given: the window ends after that many frames instead of when closed, and
  /// --autoplay after that many instead of when its runs have ended.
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
  /// --assets: the assets folder; empty to look beside the binary, then in the source tree.
  std::string assets;
  bool offline = false;
  /// --net-timeout: seconds a request may go without progress before it fails.
  int netTimeout = WebRequest::kDefaultTimeoutSeconds;
  /// --size WxH; 0 keeps the screen's default.
  int screenWidth = 0;
  int screenHeight = 0;
  /// --dpi; 0 keeps the screen's default.
  int dpi = 0;
  std::string screenshot;
  int screenshotFrame = 1;
  /// --screenshot-every N DIR: a PNG of every Nth frame into DIR; 0 for none.
  int screenshotEvery = 0;
  std::string screenshotFolder;
  /// --render-scale: the fraction of the window's width and height the 3D view is drawn at,
  /// kMinRenderScale to 1, or kAutoRenderScale (the default) to choose it as the frames go.
  static constexpr float kAutoRenderScale = 0;
  static constexpr float kMinRenderScale = 0.5f;
  float renderScale = kAutoRenderScale;
  /// --frame-stats: the window's trace gets what each second's frames cost.
  bool frameStats = false;
  /// --record: where the session's input is written as an input script; empty for none.
  std::string record;
  /// --watch: the window reloads the stage when one of its files changes.
  bool watch = false;
  /// --installed-packages: the apps the device reports as installed.
  std::vector<std::string> installedPackages;
  /// --set Type.field=VALUE, in the order given: fields set on the loaded scene's components.
  std::vector<FieldOverride> overrides;
};

}  // namespace rs
