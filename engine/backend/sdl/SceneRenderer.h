#pragma once
// Draws the 3-D world: every active node's MeshRenderer as a copy of a unit mesh, moved to the world
// on the CPU and batched into one vertex buffer a frame, so that the whole opaque scene is one draw
// and the shadow casters another (software rasterisers pay per draw and per instance), lit by the scene's directional light and hemisphere
// ambient, with a shadow map fitted to what the camera sees up to the shadow distance, over a sky
// gradient, seen through Camera::main().
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "engine/Math.h"
#include "engine/backend/sdl/FrameHash.h"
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

  bool Init(int shadowMapSize = 1024);
  // Draws into the bound framebuffer of width × height pixels. `time` drives pulsing overlays.
  void Render(int width, int height, float time) {
    Prepare(time);
    Draw(width, height);
  }
  // Finds what the frame shows and returns its digest: the same digest, the same picture.
  uint64_t Prepare(float time);
  // Draws what the last Prepare found.
  void Draw(int width, int height);

  // Whether any ray of the view climbs above kGroundBelow, where the sky pass shades more than its
  // flat ground colour (below it, the sky pass is the same as a clear to that colour).
  static constexpr float kGroundBelow = -0.125f;
  static bool SeesAboveGround(const Mat4& invViewProj);
  // No farther from `eye` than this is any point the view shows at or above the height `floorY`:
  // where the haze starts beyond it, none of the frame is hazed.
  static float FarthestSeen(const Mat4& invViewProj, Vec3 eye, float floorY);

  struct Stats {
    int instances = 0;
    int drawCalls = 0;
    bool shadowDrawn = false;  // false: the shadow map was the last frame's, its casters unmoved
  };
  Stats lastStats() const { return stats_; }

 private:
  // One shape to draw, as the collection pass finds it.
  struct Instance {
    int kind;
    Mat4 model;
    float normal[9];
    unsigned color;     // RGBA8
    unsigned emissive;  // RGB8
    bool castShadow;
    float extent;       // squared size, to draw small pieces before big planes
    float depth;        // distance to the camera (transparent sorting)
    float bottom;       // lowest height the shape reaches
  };
  struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    unsigned color, emissive;
  };
  enum Kind { kBox, kCylinder, kSphere, kCone, kQuad, kRoundBox, kKindCount };
  // Coarser round shapes for pieces that cover few pixels: software rasterisers pay for every
  // small triangle's edges, and at that size the facets do not show.
  enum CoarseMesh { kCylinderCoarse = kKindCount, kSphereCoarse, kRoundBoxCoarse, kMeshCount };
  struct MeshCpu {
    std::vector<float> pos, normal;  // 3 floats a vertex
    std::vector<unsigned short> indices;
  };

  void Collect(Node* n, const Mat4& parentWorld, float time);
  void AddShape(Kind kind, const Mat4& world, Vec3 offset, Vec3 size, const float color[4], const float emissive[4],
                bool castShadow);
  // Fills in what only drawing needs: the normal matrix, the size and the distance to the camera.
  static void Finish(Instance& inst, Vec3 camPos);
  // The mesh an instance is drawn with: its kind's, or the coarse one when it looks small.
  int MeshFor(const Instance& inst, const Mat4& viewProj, float pixelsPerUnit) const;
  // Adds the instance's triangles to `indices` (and the caster lists), its look to `casterHash` when
  // it casts a shadow.
  void Append(const Instance& inst, int mesh, std::vector<unsigned>& indices, FrameHash& casterHash);
  // The light's view and projection; *mirrored when the view turns the world's winding round.
  bool FitShadow(const Camera& cam, Vec3 lightDir, Mat4* lightViewProj, bool* mirrored);
  void FitShadowMap(int viewPixels);

  MeshCpu meshes_[kMeshCount];
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint skyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024, shadowMax_ = 1024;
  uint64_t shadowDigest_ = 0;  // of what the shadow map holds; 0: nothing yet
  // matteClear_: matte_ without the haze, for frames that show nothing as far as it starts.
  GlProgram lit_, matte_, matteClear_, depth_, sky_;
  std::vector<Instance> opaque_, transparent_;
  std::vector<Vertex> vertices_;
  // Casters: closed shapes, drawn with their far sides culled (the nearest surface is all the map
  // keeps), and open ones (quads, mirrored copies) that must be drawn from both sides.
  std::vector<unsigned> opaqueIdx_, transparentIdx_, casterIdx_, openCasterIdx_, allIdx_;
  std::vector<unsigned> firstVertex_;  // per collected instance, for the caster list
  Stats stats_;
};

}  // namespace unpark
