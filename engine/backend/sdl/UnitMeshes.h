#pragma once
// The primitive shapes as unit meshes inside the box [-0.5, 0.5]^3 (round shapes stand along +y,
// the cone's tip up, the quad flat in x-z facing +y), generated once on the CPU. A capsule is not
// a mesh of its own: the renderer draws it as a cylinder with two spheres, so that non-uniform
// sizes keep round ends.
#include <cstdint>
#include <vector>

namespace unpark {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
};

MeshData MakeUnitBox();
MeshData MakeUnitCylinder(int segments = 16);
MeshData MakeUnitSphere(int segments = 14, int rings = 8);
MeshData MakeUnitCone(int segments = 12);
MeshData MakeUnitQuad();
// A box with every edge and corner rounded by `radius` (in unit space, so a stretched box keeps
// rounding in proportion to each side); `quarter` facets round each quarter turn.
MeshData MakeUnitRoundBox(float radius = 0.15f, int quarter = 2);

}  // namespace unpark
