#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/RenderScale.h"
#include "platform/host/Host.h"

namespace rs {

class Engine;

/// What the desktop window is opened with.
struct DesktopWindowSettings {
  /// The window's title.
  std::string title = "Rail Strike";
  /// Seconds every frame steps when positive (a reproducible run); otherwise each frame steps
  /// the time the last one took, at most 0.1 s.
  float fixedDelta = 0;
  /// Waits for the display's refresh when presenting a frame.
  bool vsync = true;
  /// Keeps to at most 60 frames a second, also where presenting does not wait.
  bool limitFrameRate = true;
  /// Plays sound through SDL_mixer: chooses that backend for the sound pools made from now on.
  /// The audio device opens on a thread of its own once the first frame is presented; pools
  /// made before it has opened play nothing until it has, then take it. When it cannot be
  /// opened the pools stay silent and onSoundError is told why (see DesktopWindow::SoundError).
  bool sound = true;
  /// Called on the main thread, at the end of a frame or as the window closes, when the audio
  /// device could not be opened.
  std::function<void(const std::string&)> onSoundError;
  /// The scale the 3D view is drawn at, a fraction of the drawable's width and height from
  /// RenderScaleController::kMinScale to 1 (the user interface is always drawn at full size), or
  /// kAutoRenderScale to choose it every few frames so that a frame holds 60 a second. A frame
  /// written as a picture is drawn at this scale, or at 1 where it is chosen, so that pictures
  /// are the same on every machine.
  float renderScale = 1;
  static constexpr float kAutoRenderScale = 0;
  /// Called at the end of every FrameStatsWindow::kFrames frames with what they cost, the
  /// attached engine current; null for none. A frame's cost runs from the end of the frame
  /// before to its present, or to the end of its drawing where presenting waits for the
  /// display's refresh.
  std::function<void(const FrameStats&)> onFrameStats;
  /// Where the screenshot goes (PNG); empty for none.
  std::string screenshotPath;
  /// The frame written as the screenshot, counting the first frame as 1.
  long screenshotFrame = 1;
  /// Writes every Nth frame as FOLDER/frame-NNNNNN.png when positive (a contact sheet of a run).
  long screenshotEvery = 0;
  std::string screenshotFolder;
};

/// The desktop stand-in for the phone's screen: an SDL window with an OpenGL context that
/// shows the game's screen (Screen's size, 1080 x 1920 by default) scaled down to fit the
/// desktop, draws the attached engine's scene each frame and feeds the window's input to
/// InputState (mouse and first finger as the pointer, keys, Escape as the back key) and its
/// close requests to Application::Quit. Resizing the window resizes Screen at the same scale.
///
/// It owns SDL for the process: it initialises SDL at construction and quits it when it goes,
/// so the engine (with every sound pool) must be destroyed before it. As a Host it plays until
/// it is closed, shows its pictures and hands the URLs the game opens to the desktop's opener.
class DesktopWindow final : public Host {
 public:
  /// Opens the window for a screen of Screen's current size and sets Screen to what the window
  /// shows. Throws InputError when the screenshot's folder does not exist, and
  /// std::runtime_error when no window or OpenGL 3.3 context can be had.
  explicit DesktopWindow(DesktopWindowSettings settings);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  /// Draws `engine`'s scene in the drawing step of each of its frames (Engine::onDraw) from
  /// now on, in place of the engine attached before; the engine must go before this window.
  void Attach(Engine& engine) override;
  /// Gives `engine` back the drawing step it had before Attach, when it is the one attached.
  void Detach(Engine& engine) override;
  /// The seconds the coming frame should step: the fixed delta when one is set, else the time
  /// since the last call (at most 0.1 s; 1/60 s for the first frame).
  float NextDelta() override;
  /// Reports the window's events since the last call to InputState (call it as the frame
  /// begins, after InputState::BeginFrame) and follows resizes; a close request asks
  /// Application::Quit.
  void PollEvents() override;
  /// Ends a frame: writes it as the screenshot when it is the screenshot frame, and into the
  /// screenshot folder when it is one of every Nth, at Screen's size whatever the window's, then
  /// presents it. False when the run should
  /// end: the screenshot has been written or a quit went through. Throws std::runtime_error when
  /// the screenshot cannot be written.
  bool EndFrame() override;
  bool PlaysUntilClosed() const override { return true; }
  bool ShowsPictures() const override { return true; }
  /// A SystemUrlHandler: the desktop's opener (xdg-open).
  std::shared_ptr<UrlHandler> MakeUrlHandler() const override;
  /// True while a screenshot path is set and that frame has not been written.
  bool ScreenshotPending() const override;

  /// The frame drawn last, as RGBA bytes top row first with every pixel opaque; valid between
  /// the engine's step and EndFrame. A frame written as a picture (the screenshot, a contact
  /// sheet's) is drawn off screen at Screen's own size and read at that size; any other at the
  /// drawable's.
  void ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
  /// Frames ended so far.
  long FramesEnded() const;
  /// True once the screenshot has been written.
  bool ScreenshotWritten() const;
  /// Why the window plays no sound, when sound was asked and the audio device could not be
  /// opened (its pools are then silent, as a headless run's are); empty otherwise.
  const std::string& SoundError() const;
  /// The size of what is drawn, in pixels.
  int DrawableWidth() const;
  int DrawableHeight() const;
  /// Drawable pixels per pixel of the game's screen.
  float Scale() const;
  /// The scale the next frame's 3D view is drawn at (see DesktopWindowSettings::renderScale).
  float RenderScale() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rs
