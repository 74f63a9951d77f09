/*
 * Turns two shader bodies into a linked program. The constructor compiles each stage in a scoped
 * Shader, attaches both to a new program and links them. GL reports a failed build through a
 * status query and not a return value, so each step asks for its status. On failure the driver's
 * log is read, the failed object is deleted and the log is thrown.
 */
#include "platform/backends/sdl/GlProgram.h"

#include <stdexcept>
#include <string>

#include "platform/core/StartupLog.h"

namespace rs {

namespace {

// A shader without a log reports length 0; the buffer then still holds one zero byte and the
// result is empty. Returning through c_str() drops the terminating null that the reported length
// includes.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.c_str();
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return log.c_str();
}

/// A compiled shader, deleted when it goes (the linked program keeps what it needs).
struct Shader {
  Shader(GLenum stage, std::string_view source, std::string_view programName) {
    name = glCreateShader(stage);
    const char* texts[] = {GlProgram::kShaderPrelude.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(GlProgram::kShaderPrelude.size()),
                             static_cast<GLint>(source.size())};
    glShaderSource(name, 2, texts, lengths);
    glCompileShader(name);
    GLint ok = GL_FALSE;
    glGetShaderiv(name, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      const std::string log = ShaderLog(name);
      // A constructor that throws never gets its destructor run, so the shader is deleted here,
      // once its log has been read.
      glDeleteShader(name);
      throw std::runtime_error(std::string(programName) + " shader: " + log);
    }
  }
  ~Shader() { glDeleteShader(name); }
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  GLuint name = 0;
};

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource,
                     std::string_view fragmentSource) {
  const StartupLog::Span span("shader program", name);
  const Shader vertex(GL_VERTEX_SHADER, vertexSource, name);
  const Shader fragment(GL_FRAGMENT_SHADER, fragmentSource, name);
  name_ = glCreateProgram();
  glAttachShader(name_, vertex.name);
  glAttachShader(name_, fragment.name);
  glLinkProgram(name_);
  GLint ok = GL_FALSE;
  glGetProgramiv(name_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    const std::string log = ProgramLog(name_);
    glDeleteProgram(name_);
    throw std::runtime_error(std::string(name) + " program: " + log);
  }
  // GL only marks an attached shader for deletion; detaching lets the two Shader destructors free
  // them as the constructor ends.
  glDetachShader(name_, vertex.name);
  glDetachShader(name_, fragment.name);
}

GlProgram::~GlProgram() { glDeleteProgram(name_); }

}  // namespace rs
