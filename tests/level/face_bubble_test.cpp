// A piece's bubble on the game scene: on the UI canvas's bubble layer (the scene pass leaves UI trees
// to the UI pass), shown as its mood picture, its tail over the piece on screen as the piece moves.
#include "tests/level/game_fixture.h"
#include "board/PieceLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, ABubbleIsAPictureOnTheCanvasWhoseTailFollowsItsPiece) {
  Build(6, 8, {Rec(1, 0), Rec(2, 13)});
  UIBase::CreateSceneRoots();
  Settle();
  Car* car = CarOf(1);
  ASSERT_TRUE(car);
  car->PlayFace("face_3");
  Node* face = car->traFace.get();
  ASSERT_TRUE(face);
  EXPECT_EQ(face->parent(), UIBase::Ins()->GetCurFaces());
  ASSERT_TRUE(Canvas::Of(face));
  const UIImage* img = face->GetComponent<UIImage>();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->sprite, "gameres/face/face_3");
  EXPECT_FALSE(img->raycastTarget);  // a bubble never takes the flick meant for the car under it

  auto tailOnTop = [&] {
    const Vec2 tail = face->GetComponent<RectTransform>()->PivotPoint() * Canvas::ScaleFactor();
    const Vec2 top = ScreenOf(car->traTop.get()->position());
    EXPECT_NEAR(tail.x, top.x, 1.0f);
    EXPECT_NEAR(tail.y, top.y, 1.0f);
    return tail;
  };
  const Vec2 before = tailOnTop();
  car->node()->localPosition = car->node()->localPosition + Vec3{1.5f, 1.0f, 0};
  Frames(1);
  const Vec2 after = tailOnTop();
  EXPECT_GT(std::abs(after.y - before.y) + std::abs(after.x - before.x), 5.0f);
}

}  // namespace
}  // namespace unpark::test
