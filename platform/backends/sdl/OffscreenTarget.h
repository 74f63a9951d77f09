#pragma once

#include "platform/backends/sdl/Gl.h"

#include "platform/backends/sdl/GlObject.h"
#include "platform/backends/sdl/ScreenMapping.h"

namespace rs {

/// A frame drawn off screen: a colour and a depth buffer of one storage size, made again only
/// when another storage size is asked, and drawn into whole or into a part of it at its corner
/// (the origin), so that a frame whose size keeps changing is drawn without making its buffers
/// again. Its colour can be read back, blitted or sampled into another frame.
class OffscreenTarget {
 public:
  /// Binds the target for drawing (and reading), its storage made at `size` unless it has that
  /// size; throws std::runtime_error when the GL cannot draw a frame that large.
  void Bind(PixelSize size) { Bind(size, size); }
  /// Binds the target for drawing into its part of `size` at the origin, the storage made at
  /// `storage` (at least `size` on each side) unless it has that size. The rest of the storage
  /// keeps what was drawn there before.
  void Bind(PixelSize size, PixelSize storage);
  /// The part drawn into.
  PixelSize Size() const { return size_; }
  PixelSize StorageSize() const { return storage_; }
  GLuint Framebuffer() const { return framebuffer_.Name(); }
  /// The colour buffer, a texture of 8 bits a channel that reads back as RGBA (stored as BGRA
  /// where the GL offers it: a software rasteriser's fast paths copy and stretch that format).
  GLuint ColorTexture() const { return color_.Name(); }

 private:
  void Make(PixelSize storage);

  GlFramebuffer framebuffer_;
  GlTexture color_;
  GlTexture depth_;
  PixelSize storage_;
  PixelSize size_;
};

}  // namespace rs
