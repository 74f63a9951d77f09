#pragma once

#include "platform/backends/sdl/Gl.h"

#include <string_view>

namespace rs {

/// A linked GLSL program of one vertex and one fragment shader; deleted when it goes. The sources
/// are shader bodies without a version line, written in what GLSL 3.30 core and GLSL ES 3.00
/// share: the program puts kShaderPrelude in front of each.
class GlProgram {
 public:
  /// What precedes every shader body: the version line of the API drawn through, and in GLSL ES
  /// the default precisions (high, as the desktop computes) of floats, integers and the shadow
  /// map's sampler, which has none of its own. It ends without a newline: a body starts with one.
#ifdef __EMSCRIPTEN__
  static constexpr std::string_view kShaderPrelude =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n"
      "precision highp sampler2DShadow;";
#else
  static constexpr std::string_view kShaderPrelude = "#version 330 core";
#endif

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
