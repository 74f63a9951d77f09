#pragma once

#include "platform/backends/sdl/Gl.h"

#include "platform/backends/sdl/GlObject.h"
#include "platform/backends/sdl/GlProgram.h"
#include "platform/backends/sdl/OffscreenTarget.h"

namespace rs {

/// Draws the part of an offscreen target drawn into over the whole viewport of the bound
/// framebuffer: one opaque rectangle sampling the target's colour, as glBlitFramebuffer would
/// with GL_LINEAR (each edge's texels extended outward), or texel for texel (GL_NEAREST) when
/// the part is as large as the viewport. A plain textured rectangle into a framebuffer without a
/// depth buffer is what Mesa's llvmpipe draws on its linear path, at a third of the cost of a
/// blit there.
class ViewStretch {
 public:
  /// Needs a current GL context; throws std::runtime_error when the shaders do not build.
  ViewStretch();

  /// Copies the edge column and row of the target's part one texel outward, where the storage
  /// has room, so that filtering at the part's edges reads what clamping to them would. Binds
  /// the target's framebuffer.
  static void ExtendEdges(const OffscreenTarget& target);
  /// Draws the target's part over `viewport` of the framebuffer bound for drawing.
  void Draw(const OffscreenTarget& target, PixelSize viewport);

 private:
  GlProgram program_;
  GLint partOfStorage_;
  GlVertexArray vertexArray_;
};

}  // namespace rs
