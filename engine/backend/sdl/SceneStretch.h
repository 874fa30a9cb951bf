#pragma once
// Scales the 3-D view's reduced buffer up to the window: one textured quad, bilinear, no depth and
// no blending. Software GL draws such a quad on its fast path for plain textured rectangles, far
// cheaper than its generic framebuffer blit.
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
