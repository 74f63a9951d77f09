/*
 * Keeps a framebuffer whose colour and depth textures are replaced only when the storage size
 * changes. Bind settles the storage size, calls Make if it differs from the present one, then
 * records the part to draw and leaves the framebuffer bound. Setting the viewport is left to the
 * caller.
 */
#include "platform/backends/sdl/OffscreenTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rs {

namespace {

// The default minifying filter needs mipmaps, and only level 0 is made here, so without GL_NEAREST
// the texture would be incomplete when sampled.
void Allocate(const GlTexture& texture, GLint format, GLenum layout, GLenum type, PixelSize size) {
  glBindTexture(GL_TEXTURE_2D, texture.Name());
  glTexImage2D(GL_TEXTURE_2D, 0, format, size.width, size.height, 0, layout, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace

void OffscreenTarget::Bind(PixelSize size, PixelSize storage) {
  // Each side is raised on its own: a size of 800x600 with storage 640x720 gives 800x720.
  storage = {std::max(storage.width, size.width), std::max(storage.height, size.height)};
  if (storage != storage_) Make(storage);
  size_ = size;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Name());
}

void OffscreenTarget::Make(PixelSize storage) {
  // Forgotten before the textures are replaced: if the check below throws, a later Bind at the old
  // size must not take the refused framebuffer for a good one.
  storage_ = {};
  size_ = {};
  color_ = GlTexture();
  depth_ = GlTexture();
#ifdef __EMSCRIPTEN__
  Allocate(color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, storage);
#else
  // An unsized format with BGRA data: Mesa stores it as BGRA, which its linear rasteriser takes.
  Allocate(color_, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, storage);
#endif
  Allocate(depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, storage);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.Name());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Name(), 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.Name(), 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Unbound before the throw, so that a refusal does not leave the incomplete framebuffer bound;
  // Bind binds it again on success.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("cannot draw a " + std::to_string(storage.width) + "x" +
                             std::to_string(storage.height) +
                             " picture off screen: the OpenGL driver refuses a frame that size");
  storage_ = storage;
}

}  // namespace rs
