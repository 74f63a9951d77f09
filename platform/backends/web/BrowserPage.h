#pragma once

#include <functional>
#include <memory>

#include "platform/host/Host.h"

namespace rs {

/// What the browser page is opened with.
struct BrowserPageSettings {
  /// Seconds every frame steps when positive (a reproducible run); otherwise each frame steps
  /// the time since the last animation frame, at most 0.1 s.
  float fixedDelta = 0;
  /// Plays sound through SDL_mixer on the browser's Web Audio, which the browser lets start at
  /// the page's first touch (the page's shell resumes it then).
  bool sound = true;
};

/// The browser host: the page's canvas as the phone's screen. The canvas fills the page's safe
/// area (the shell's CSS) and has its CSS size times devicePixelRatio in pixels, which is
/// Screen's size; it follows the page's resizes and turns. It draws the attached engine through
/// WebGL 2 with the desktop's renderers, feeds the first finger (or the mouse) as the pointer
/// and keys to InputState, with Escape and the page's back gesture (the shell's history trap,
/// through rs_web_back) as the back key, and steps one frame per animation frame
/// (emscripten_set_main_loop): RunFrames never returns. After each frame the preferences are
/// copied to IndexedDB when they were written (BrowserStorage). No threads are used.
///
/// It owns SDL for the page: every engine, with its sound pools, goes before it.
class BrowserPage final : public Host {
 public:
  /// Opens the canvas with a WebGL 2 context; throws std::runtime_error when the browser gives
  /// none.
  explicit BrowserPage(BrowserPageSettings settings);
  ~BrowserPage() override;
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;

  void Attach(Engine& engine) override;
  void Detach(Engine& engine) override;
  float NextDelta() override;
  void PollEvents() override;
  /// Presents the frame (the browser shows the canvas when the animation frame returns), copies
  /// written preferences to IndexedDB; false once the application quits, which the page is told
  /// (Module.onQuit).
  bool EndFrame() override;
  bool PlaysUntilClosed() const override { return true; }
  bool ShowsPictures() const override { return true; }
  /// Links open in a new tab (BrowserUrlHandler).
  std::shared_ptr<UrlHandler> MakeUrlHandler() const override;
  /// Calls `frame` once per animation frame until it returns false; never returns. Call it from
  /// main (through its callees): what their frames hold stays valid while the page lives.
  void RunFrames(const std::function<bool()>& frame) override;

  /// Frames ended so far.
  long FramesEnded() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rs
