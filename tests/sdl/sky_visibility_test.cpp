#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/backend/sdl/SceneRenderer.h"

namespace unpark::test {
namespace {

// A camera ten units up, pitched `down` degrees below the horizon.
Mat4 InverseViewProj(float down, float fovY, float aspect) {
  const Mat4 world = Mat4::TRS({0, 10, 0}, Quat::AxisAngle({1, 0, 0}, -down), {1, 1, 1});
  return (Mat4::Perspective(fovY, aspect, 0.3f, 200) * world.Inverse()).Inverse();
}

TEST(SkyVisibilityTest, OnlyViewsWhoseEveryRayEndsOnTheFlatGroundColourSkipTheSky) {
  struct Case {
    float down, fovY, aspect;
    bool sky;
  } cases[] = {
      {90, 60, 0.5625f, false},  // straight down
      {45, 60, 0.5625f, false},  // the top edge 15 degrees below the horizon
      {30, 60, 0.5625f, true},   // the top edge on the horizon
      {20, 30, 0.5625f, true},   // the top edge 5 degrees down, in the sky's blend towards the ground
      {-10, 60, 1.0f, true},     // looking up
      {25, 30, 1.0f, false},
      // The same pitch in a very wide view: the top edge's middle is on the ground colour, its
      // corners, further out to the sides, climb into the blend.
      {25, 30, 4.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SceneRenderer::SeesAboveGround(InverseViewProj(c.down, c.fovY, c.aspect)), c.sky)
        << "down " << c.down << ", fov " << c.fovY << ", aspect " << c.aspect;
}

// Every point the view shows above the floor, sampled along rays through a grid of the screen,
// lies within FarthestSeen, and a view that ends on the floor gets a bound no looser than its
// farthest sample (else the haze would be worked out for nothing).
TEST(SkyVisibilityTest, FarthestSeenBoundsWhatTheViewShowsAboveTheFloor) {
  struct Case {
    float down, fovY, aspect, floor;
  } cases[] = {
      {90, 60, 0.5625f, 0},   // straight down
      {50, 60, 0.5625f, 0},   // a tall phone, the top edge 20 degrees down
      {40, 40, 1.78f, -0.5f},  // landscape, the floor below the ground
      {20, 60, 0.5625f, 0},   // the top edge above the horizon: up to the far plane
      {-10, 60, 1.0f, 0},     // looking up
  };
  const Vec3 eye{0, 10, 0};
  for (const Case& c : cases) {
    const Mat4 inv = InverseViewProj(c.down, c.fovY, c.aspect);
    const float bound = SceneRenderer::FarthestSeen(inv, eye, c.floor);
    float farthest = 0;
    for (int iy = 0; iy <= 20; ++iy)
      for (int ix = 0; ix <= 20; ++ix) {
        float wa = 1, wb = 1;
        const float x = ix / 10.0f - 1, y = iy / 10.0f - 1;
        const Vec3 ah = inv.Project({x, y, -1}, &wa), bh = inv.Project({x, y, 1}, &wb);
        const Vec3 a = ah / wa, b = bh / wb;
        const Vec3 end = b.y >= c.floor ? b : a + (b - a) * ((a.y - c.floor) / (a.y - b.y));
        farthest = std::max(farthest, Vec3::Distance(eye, end));
      }
    const auto where = testing::Message() << "down " << c.down << ", aspect " << c.aspect;
    EXPECT_GE(bound, farthest * 0.9999f) << where;
    EXPECT_LE(bound, farthest * 1.0001f) << where;
  }
}

}  // namespace
}  // namespace unpark::test
