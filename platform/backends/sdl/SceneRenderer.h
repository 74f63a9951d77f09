#pragma once

#include <optional>

#include "platform/backends/sdl/CanvasRenderer.h"
#include "platform/backends/sdl/OffscreenTarget.h"
#include "platform/backends/sdl/ViewStretch.h"
#include "platform/backends/sdl/WorldRenderer.h"

namespace rs {

class Camera;
class Engine;

/// Draws a frame of an engine's running scene: clears to the main camera's background colour
/// (black without a main camera), draws the 3D scene that camera sees, then the user interface
/// on top. The scene knows nothing of it; it reads the scene each frame.
///
/// The first frame comes up as soon as it can: when the user interface covers the whole screen
/// opaquely there (the start-up logo), the 3D scene it hides is first drawn in the second frame,
/// which pays for the scene's first shader runs and texture uploads while it is still hidden;
/// the first frame only reads its textures' files, so any warning about them stays there. Once
/// drawn, the scene is left undrawn in any frame whose interface covers it so (a screen-wide
/// dialog), as is the interface under the cover: the picture is the same.
///
/// The 3D scene can be drawn at a scale below 1, to spare a slow GPU pixels: into a frame of
/// its own of that fraction of the viewport's width and height, stretched over the viewport
/// with linear filtering; the user interface is still drawn at the viewport's full size. A
/// framebuffer without a depth buffer (a window made without one, which lets Mesa's llvmpipe
/// stretch the view and draw plain rectangles on its fast linear path) has the 3D scene drawn
/// off screen at every scale, and copied texel for texel at scale 1. The first frame after the
/// first that draws the 3D scene at full scale draws it at half scale too, under the picture,
/// so that the driver builds what a lower scale needs there and not when the scale first steps
/// down (on llvmpipe about 100,000 allocations, a frame's budget several times over).
class SceneRenderer {
 public:
  /// Needs a current GL context; throws std::runtime_error when the user interface's shaders do
  /// not build (those of the 3D scene are built in the first frame with a main camera, and
  /// throw from Draw).
  SceneRenderer() = default;

  /// Draws the frame into a viewport of `width` x `height` pixels at the origin of the bound
  /// framebuffer, the 3D scene at `worldScale` of that size (1 draws it straight into the
  /// viewport; a scale is taken within (0, 1], each side at least 1 pixel).
  void Draw(Engine& engine, int width, int height, float worldScale = 1);

  /// Whether the last frame drew the 3D scene (a scene hidden under the interface is not).
  bool DrewWorld() const { return drewWorld_; }

  /// The size the 3D scene is drawn at in a viewport of `viewport` at `worldScale`.
  static PixelSize WorldSize(PixelSize viewport, float worldScale);

 private:
  /// Whether the framebuffer of that name (0: the window's) has a depth buffer.
  static bool HasDepthBuffer(GLint framebuffer);
  /// Clears to the background; with the scene drawn `offscreen`, the frame it is drawn into
  /// at `worldSize` is bound and cleared instead.
  void BeginWorld(const Camera* camera, PixelSize viewport, PixelSize worldSize, bool offscreen);
  /// Stretches the scene drawn off screen over the viewport of `target`.
  void EndWorld(GLint target, PixelSize viewport);
  /// Draws the scene once at half scale, stretched over `viewport` of `target`, for the
  /// full-scale frame to cover: what a lower scale needs is then ready before the scale first
  /// steps down.
  void WarmBelowFullScale(Engine& engine, const Camera& camera, GLint target, PixelSize viewport);

  std::optional<WorldRenderer> world_;
  OffscreenTarget worldTarget_;
  ViewStretch stretch_;
  CanvasRenderer canvases_;
  long framesDrawn_ = 0;
  bool worldDrawn_ = false;           // in any frame so far
  bool drewWorld_ = false;            // in the last
  bool belowFullScaleDrawn_ = false;  // or warmed up by WarmBelowFullScale
};

}  // namespace rs
