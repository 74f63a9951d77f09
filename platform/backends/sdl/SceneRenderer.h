#pragma once

#include <optional>

#include "platform/backends/sdl/CanvasRenderer.h"
#include "platform/backends/sdl/WorldRenderer.h"

namespace rs {

class Engine;

/// Draws a frame of an engine's running scene: clears to the main camera's background colour
/// (black without a main camera), draws the 3D scene that camera sees, then the user interface
/// on top. The scene knows nothing of it; it reads the scene each frame.
///
/// The first frame comes up as soon as it can: when the user interface covers the whole screen
/// opaquely there (the start-up logo), the 3D scene it hides is first drawn in the second frame,
/// which pays for the scene's first shader runs and texture uploads while it is still hidden;
/// the first frame only reads its textures' files, so any warning about them stays there.
class SceneRenderer {
 public:
  /// Needs a current GL context; throws std::runtime_error when the user interface's shaders do
  /// not build (those of the 3D scene are built in the first frame with a main camera, and
  /// throw from Draw).
  SceneRenderer() = default;

  /// Draws the frame into a viewport of `width` x `height` pixels at the origin.
  void Draw(Engine& engine, int width, int height);

 private:
  std::optional<WorldRenderer> world_;
  CanvasRenderer canvases_;
  long framesDrawn_ = 0;
};

}  // namespace rs
