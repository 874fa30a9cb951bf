#pragma once
// Scales the 3-D view's reduced buffer up to the window: one textured quad, bilinear, no depth and
// no blending, instead of a scaled framebuffer blit (which software GL runs through its generic
// blitter, with more state to set up and check each frame).
#include <epoxy/gl.h>

#include "engine/backend/sdl/GlProgram.h"

namespace unpark {

class SceneStretch {
 public:
  SceneStretch() = default;
  SceneStretch(const SceneStretch&) = delete;
  SceneStretch& operator=(const SceneStretch&) = delete;
  ~SceneStretch();
  bool Init();
  // Draws `texture` over the whole bound framebuffer of width × height pixels.
  void Draw(GLuint texture, int width, int height);

 private:
  GlProgram prog_;
  GLuint vao_ = 0;
};

}  // namespace unpark
