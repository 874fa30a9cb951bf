// The accident's camera shake moves only the view, and puts the camera back where it stood.
#include "board/CameraShake.h"
#include "engine/Camera.h"
#include "tests/level/game_fixture.h"

namespace unpark::test {
namespace {

using CameraShakeTest = GameTest;

TEST_F(CameraShakeTest, TheCameraWigglesThenStandsExactlyWhereItWas) {
  Build(6, 8, {Rec(1, 0)}, 3, 0);
  Node* cam = Camera::main()->node();
  const Vec3 home = cam->localPosition;
  ShakeCamera(game->Tiles());
  float furthest = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    furthest = std::max(furthest, Vec3::Distance(cam->localPosition, home));
  }
  EXPECT_GT(furthest, 0.02f * home.Length() * 0.1f);
  EXPECT_LT(furthest, 0.01f * home.Length());
  EXPECT_EQ(cam->localPosition, home);
  EXPECT_EQ(CameraShakeAt(0).right, 0);
  EXPECT_EQ(CameraShakeAt(kCameraShakeSeconds).up, 0);
}

}  // namespace
}  // namespace unpark::test
