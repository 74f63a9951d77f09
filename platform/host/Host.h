#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace rs {

class Engine;
class UrlHandler;

/// What a program plays its engine on: the desktop window, a headless run, a browser page. The
/// runner drives every host the same way and never asks which one it has. Each frame:
///
///     delta = host.NextDelta();    // the seconds this frame steps
///     engine.Step(delta);          // its onFrameBegin calls host.PollEvents() after
///                                  // InputState::BeginFrame; its drawing step draws
///     if (!host.EndFrame()) stop;  // present; false ends the run
///
/// Frame time: NextDelta is asked once a frame, before the step. A host with a clock of its own
/// (a window, a page) answers the time the last frame took, or its fixed delta when it was given
/// one; a host without (headless) answers its fixed delta, or a recorded session's times
/// (ReplayFrameTimes).
///
/// End of frame: EndFrame is called once after each step and returns false when the run should
/// end: the user closed the window or page, the application quit (Application::Quit), or the
/// screenshot it was asked for has been written.
///
/// Ownership: the program owns the host and every engine. Attach borrows an engine: the host
/// draws it and feeds it input until Detach or until another engine is attached, and never
/// touches it after that. Every engine the host played, with its sound pools, must be destroyed
/// before the host, which may own the libraries under them (the desktop window owns SDL).
///
/// A further host is a folder of platform/backends/ with a class implementing this, chosen where
/// the program chooses its host (docs/architecture.md).
class Host {
 public:
  virtual ~Host();

  /// Shows `engine` from now on, in place of the engine attached before: draws it in its
  /// drawing step (Engine::onDraw) and reports input to it. Called once its scene has loaded.
  virtual void Attach(Engine& engine) = 0;
  /// Stops showing `engine` and gives it back its drawing step as it was before Attach; does
  /// nothing when `engine` is not the one attached. Called before an attached engine goes.
  virtual void Detach(Engine& engine) = 0;

  /// Steps the coming frames, from the next one on, by a recorded session's frame times when the
  /// host has no clock of its own, then by its fixed delta again; returns how many frames it
  /// steps so. A host with a real clock keeps it and returns 0. Called as a run starts.
  virtual size_t ReplayFrameTimes(std::vector<float> seconds);
  /// The seconds the coming frame steps; called once a frame, before Engine::Step.
  virtual float NextDelta() = 0;
  /// Reports what happened since the last call (presses, keys, resizes) to the attached
  /// engine's InputState, and a close request to Application::Quit; called as each frame
  /// begins, after InputState::BeginFrame.
  virtual void PollEvents() = 0;
  /// Ends the frame after its step: writes what it was asked to write of it, presents it. False
  /// when the run should end (closed, quit, or the screenshot written).
  virtual bool EndFrame() = 0;

  /// True for a host that a person ends (a window, a page): a run plays until it is closed,
  /// unless a number of frames is given. False for one that plays a number of frames.
  virtual bool PlaysUntilClosed() const = 0;
  /// Whether what is drawn is seen, so that the pixels of videos' pictures are worth making.
  virtual bool ShowsPictures() const = 0;
  /// The handler for the URLs an engine opens (Application::SetUrlHandler), made for each engine
  /// before its scene loads; null for a host that only traces them.
  virtual std::shared_ptr<UrlHandler> MakeUrlHandler() const = 0;
  /// True while a screenshot the host was asked for has yet to be written; a host that takes
  /// none answers false.
  virtual bool ScreenshotPending() const;

  /// Runs `frame` (one frame of the loop above, false to stop) again and again until it returns
  /// false. The desktop and headless hosts loop here and return; a host whose frames come from
  /// its own event loop (a browser page's animation frames) calls `frame` from there and never
  /// returns: what the caller keeps on its stack stays valid, and the run ends with the page.
  virtual void RunFrames(const std::function<bool()>& frame);
};

}  // namespace rs
