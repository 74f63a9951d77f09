#pragma once

#include "platform/backends/sdl/CanvasRenderer.h"
#include "platform/backends/sdl/WorldRenderer.h"

namespace rs {

class Engine;

/// Draws a frame of an engine's running scene: clears to the main camera's background colour
/// (black without a main camera), draws the 3D scene that camera sees, then the user interface
/// on top. The scene knows nothing of it; it reads the scene each frame.
class SceneRenderer {
 public:
  /// Needs a current GL context; throws std::runtime_error when the shaders do not build.
  SceneRenderer() = default;

  /// Draws the frame into a viewport of `width` x `height` pixels at the origin.
  void Draw(Engine& engine, int width, int height);

 private:
  WorldRenderer world_;
  CanvasRenderer canvases_;
};

}  // namespace rs
