#pragma once
// A linked GLSL program and its uniform lookups. Compile and link errors are logged with the
// program's name and leave the program empty (nothing is drawn with it).
#include <string>

#include <epoxy/gl.h>

namespace unpark {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  bool Build(const std::string& name, const char* vertexSrc, const char* fragmentSrc);
  bool ok() const { return id_ != 0; }
  void Use() const { glUseProgram(id_); }
  GLint Loc(const char* uniform) const { return glGetUniformLocation(id_, uniform); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace unpark
