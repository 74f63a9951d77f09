#pragma once

#include "platform/backends/sdl/Gl.h"

#include <utility>

namespace rs {

/// Owns one OpenGL object name made by `Kind::Create` and deleted by `Kind::Delete` when the
/// owner goes; movable, not copyable. The context that made it must be current throughout.
template <class Kind>
class GlObject {
 public:
  /// Makes a new object.
  GlObject() : name_(Kind::Create()) {}
  ~GlObject() {
    if (name_) Kind::Delete(name_);
  }
  GlObject(GlObject&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      if (name_) Kind::Delete(name_);
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  /// The object's name for GL calls.
  GLuint Name() const { return name_; }

 private:
  GLuint name_;
};

/// A buffer object.
struct GlBufferKind {
  static GLuint Create() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return name;
  }
  static void Delete(GLuint name) { glDeleteBuffers(1, &name); }
};

/// A vertex array object.
struct GlVertexArrayKind {
  static GLuint Create() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return name;
  }
  static void Delete(GLuint name) { glDeleteVertexArrays(1, &name); }
};

/// A texture object.
struct GlTextureKind {
  static GLuint Create() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
  }
  static void Delete(GLuint name) { glDeleteTextures(1, &name); }
};

/// A framebuffer object.
struct GlFramebufferKind {
  static GLuint Create() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return name;
  }
  static void Delete(GLuint name) { glDeleteFramebuffers(1, &name); }
};

using GlBuffer = GlObject<GlBufferKind>;
using GlVertexArray = GlObject<GlVertexArrayKind>;
using GlTexture = GlObject<GlTextureKind>;
using GlFramebuffer = GlObject<GlFramebufferKind>;

}  // namespace rs
