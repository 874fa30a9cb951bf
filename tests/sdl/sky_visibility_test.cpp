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

}  // namespace
}  // namespace unpark::test
