/*
 * Stretches a texture over a width × height viewport of the bound framebuffer; Init must succeed
 * before Draw, with the GL context current for both.
 */
#include "engine/backend/sdl/SceneStretch.h"

namespace unpark {
namespace {

// Two triangles covering the target exactly: the rasteriser can treat them as one rectangle.
const char* kStretchVertex = R"(#version 330 core
noperspective out vec2 vUv;
void main() {
  const vec2 corner[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(0, 1), vec2(1, 0), vec2(1, 1));
  vUv = corner[gl_VertexID];
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(#version 330 core
noperspective in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

}  // namespace

SceneStretch::~SceneStretch() {
  // Deleting needs the GL context still current, so this must be destroyed before the context is.
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneStretch::Init() {
  if (!prog_.Build("stretch", kStretchVertex, kStretchFragment)) return false;
  // Stays without attributes, since the corners come from gl_VertexID, but a core profile draws
  // nothing without a bound vertex array.
  glGenVertexArrays(1, &vao_);
  return true;
}

void SceneStretch::Draw(GLuint texture, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // These states are not restored, so later passes must enable what they need; blending off makes
  // the texture's alpha overwrite the target's.
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  prog_.Use();
  // Sampler value 0 means texture unit 0, the one made active next.
  glUniform1i(prog_.Loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

}  // namespace unpark
