#pragma once

#include "platform/backends/sdl/Gl.h"

#include "platform/backends/sdl/GlObject.h"
#include "platform/backends/sdl/ScreenMapping.h"

namespace rs {

/// A frame drawn off screen: a colour and a depth buffer of one size, made again when another
/// size is asked. Its colour can be read back or blitted, filtered, into another frame.
class OffscreenTarget {
 public:
  /// Binds the target for drawing (and reading), made at `size` unless it has that size;
  /// throws std::runtime_error when the GL cannot draw a frame that large.
  void Bind(PixelSize size);
  PixelSize Size() const { return size_; }
  GLuint Framebuffer() const { return framebuffer_.Name(); }

 private:
  void Make(PixelSize size);

  GlFramebuffer framebuffer_;
  GlTexture color_;
  GlTexture depth_;
  PixelSize size_;
};

}  // namespace rs
