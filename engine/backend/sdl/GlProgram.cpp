/*
 * Compiles two shaders, links them into a program and takes that program over only when every step
 * has worked. Errors go to the log with GL's own message.
 */
#include "engine/backend/sdl/GlProgram.h"

#include <vector>

#include "engine/Log.h"

namespace unpark {
namespace {

// Returns 0 after a failure, with the shader object already deleted, so the caller frees only what
// it got.
GLuint Compile(const std::string& name, GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so that an absent log still reads as an empty string.
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    Log::Error("renderer: shader " + name + (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") +
               log.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSrc, const char* fragmentSrc) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSrc);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSrc);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks an attached shader for deletion and frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    Log::Error("renderer: program " + name + ": " + log.data());
    glDeleteProgram(p);
    return false;
  }
  // The old program goes only now: a Build that fails leaves an earlier one in use.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

}  // namespace unpark
