#pragma once
// Draws the 3-D world: every active node's MeshRenderer as instanced unit meshes (one draw per
// primitive kind for the opaque pieces), lit by the scene's directional light and hemisphere
// ambient, with a shadow map fitted to what the camera sees up to the shadow distance, over a sky
// gradient, seen through Camera::main().
#include <vector>

#include <epoxy/gl.h>

#include "engine/Math.h"
#include "engine/backend/sdl/GlProgram.h"

namespace unpark {

class Camera;
class Node;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  bool Init(int shadowMapSize = 2048);
  // Draws into the bound framebuffer of width × height pixels. `time` drives pulsing overlays.
  void Render(int width, int height, float time);

  struct Stats {
    int instances = 0;
    int drawCalls = 0;
  };
  Stats lastStats() const { return stats_; }

 private:
  // Per-instance data, as the vertex shader reads it.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emissive[4];
  };
  enum Kind { kBox, kCylinder, kSphere, kCone, kQuad, kKindCount };
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Transparent {
    Kind kind;
    float depth;
    Instance inst;
  };

  void Collect(Node* n, const Mat4& parentWorld, Vec3 camPos, float time);
  void AddShape(Kind kind, const Mat4& world, Vec3 offset, Vec3 size, const float color[4], const float emissive[4],
                bool castShadow, Vec3 camPos);
  void BindInstances(GLsizeiptr offsetBytes);
  bool FitShadow(const Camera& cam, Vec3 lightDir, Mat4* lightViewProj);
  void DrawShadows(const Mat4& lightViewProj);

  Mesh meshes_[kKindCount];
  GLuint instanceVbo_ = 0;
  GLsizeiptr instanceCapacity_ = 0;
  GLuint skyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 2048;
  GlProgram lit_, depth_, sky_;
  std::vector<Instance> opaque_[kKindCount];
  std::vector<Instance> casters_[kKindCount];
  std::vector<Transparent> transparent_;
  std::vector<Instance> upload_;
  Stats stats_;
};

}  // namespace unpark
