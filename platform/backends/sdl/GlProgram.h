#pragma once

#include <epoxy/gl.h>

#include <string_view>

namespace rs {

/// A linked GLSL program of one vertex and one fragment shader; deleted when it goes.
class GlProgram {
 public:
  /// Compiles and links the two sources; throws std::runtime_error with the driver's log when
  /// either fails. `name` stands for the program in that message.
  GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Makes it the current program.
  void Use() const { glUseProgram(name_); }
  /// The location of a uniform; -1 (which GL ignores) when the program has none of that name.
  GLint Uniform(const char* uniformName) const { return glGetUniformLocation(name_, uniformName); }

 private:
  GLuint name_ = 0;
};

}  // namespace rs
