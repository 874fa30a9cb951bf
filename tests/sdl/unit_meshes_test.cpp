#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/UnitMeshes.h"

namespace unpark::test {
namespace {

// Signed volume by the divergence theorem: positive only when every triangle faces outwards.
double SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    v += (a.px * (b.py * c.pz - b.pz * c.py) - a.py * (b.px * c.pz - b.pz * c.px) + a.pz * (b.px * c.py - b.py * c.px)) /
         6.0;
  }
  return v;
}

TEST(UnitMeshesTest, RoundBoxIsAClosedOutwardShellThatFillsTheUnitBoxBarItsCorners) {
  const float r = 0.15f;
  MeshData m = MakeUnitRoundBox(r, 3);
  ASSERT_FALSE(m.indices.empty());
  float lo[3] = {1, 1, 1}, hi[3] = {-1, -1, -1};
  for (const MeshVertex& v : m.vertices) {
    const float p[3] = {v.px, v.py, v.pz};
    for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], p[a]), hi[a] = std::max(hi[a], p[a]);
    EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0, 1e-5);
    // Each normal points away from the inner box the corners are rounded round.
    const float inner[3] = {std::clamp(v.px, -0.5f + r, 0.5f - r), std::clamp(v.py, -0.5f + r, 0.5f - r),
                            std::clamp(v.pz, -0.5f + r, 0.5f - r)};
    EXPECT_GE((v.px - inner[0]) * v.nx + (v.py - inner[1]) * v.ny + (v.pz - inner[2]) * v.nz, -1e-5);
  }
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], -0.5f, 1e-5);
    EXPECT_NEAR(hi[a], 0.5f, 1e-5);
  }
  // The exact volume of a rounded unit box, less a little for the facets of the round parts.
  const double c = 1 - 2 * r;
  const double exact = c * c * c + 6 * c * c * r + 3 * c * M_PI * r * r + 4.0 / 3.0 * M_PI * r * r * r;
  const double vol = SignedVolume(m);
  EXPECT_LT(vol, exact);
  EXPECT_GT(vol, exact * 0.97);
}

}  // namespace
}  // namespace unpark::test
