/*
 * Chooses and sets up the host a run plays on. OpenHost returns the headless host at once, or has
 * OpenWindow copy the options into the window's settings, attach the callbacks and build the
 * window. The screenshot folder is made first, so a bad one is refused before a window appears.
 */
#include "app/OpenHost.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "platform/backends/headless/HeadlessHost.h"
#include "platform/backends/sdl/DesktopWindow.h"
#include "platform/core/OneLine.h"
#include "platform/core/Trace.h"
#include "platform/video/VideoPlayer.h"

namespace rs {

namespace {

void MakeScreenshotFolder(const Options& options) {
  if (options.screenshotFolder.empty()) return;
  std::error_code error;
  // A folder that is already there is no error, so repeated runs can share it.
  std::filesystem::create_directories(options.screenshotFolder, error);
  if (error)
    throw BadOption(OneLine("--screenshot-every: cannot make the folder " +
                            options.screenshotFolder + ": " + error.message()));
}

/// Milliseconds to the hundredth: finer says nothing of a frame's cost.
double Hundredths(double milliseconds) { return std::round(milliseconds * 100) / 100; }

// Called by the window with its figures. Rounding turns 16.6667 into 16.67; the scale is rounded
// the same way.
void EmitFrameStats(const FrameStats& stats) {
  if (!Trace::Enabled()) return;
  Trace::Emit("frame_stats", {{"frames", stats.frames},
                              {"median_ms", Hundredths(stats.medianMs)},
                              {"max_ms", Hundredths(stats.maxMs)},
                              {"render_scale", Hundredths(stats.renderScale)}});
}

std::unique_ptr<Host> OpenWindow(const Options& options) {
  MakeScreenshotFolder(options);
  DesktopWindowSettings settings;
  // Left unset without --dt, although options.dt always holds a value.
  if (options.dtGiven) settings.fixedDelta = options.dt;
  settings.screenshotPath = options.screenshot;
  settings.screenshotFrame = options.screenshotFrame;
  settings.screenshotEvery = options.screenshotEvery;
  settings.screenshotFolder = options.screenshotFolder;
  // Translates one marker for the automatic scale into the other, so the two constants need not be
  // equal.
  settings.renderScale = options.renderScale == Options::kAutoRenderScale
                             ? DesktopWindowSettings::kAutoRenderScale
                             : options.renderScale;
  if (options.frameStats) settings.onFrameStats = EmitFrameStats;
  // A window in real time shows the newest decoded picture; at a fixed delta it stays
  // reproducible.
  VideoPlayer::SetWaitForFrames(options.dtGiven);
  // Said here, not in the trace: a session recorded without sound replays headless the same.
  settings.onSoundError = [](const std::string& error) {
    std::cerr << "railstrike: no sound (" << OneLine(error) << "); the game plays silent\n";
  };
  return std::make_unique<DesktopWindow>(std::move(settings));
}

}  // namespace

std::unique_ptr<Host> OpenHost(const Options& options) {
  // A check opens no window even without --headless, so it needs no display.
  if (options.headless || options.check) return std::make_unique<HeadlessHost>(options.dt);
  return OpenWindow(options);
}

}  // namespace rs
