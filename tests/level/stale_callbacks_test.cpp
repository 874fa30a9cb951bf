// Work scheduled by a level never reaches into the next one: bubbles, punches, box clean-ups,
// delayed results and the throw gravity.
#include "tests/level/game_fixture.h"
#include "board/PieceLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace unpark::test {
namespace {

int LiveFaces() {
  int n = 0;
  Node* layer = PieceLayers::Faces();
  for (int i = 0; i < layer->childCount(); ++i) n += !layer->child(i)->destroyed();
  return n;
}

TEST_F(GameTest, ARestartTakesTheBubblesWithIt) {
  Build(6, 8, {Rec(1, 0), Rec(2, 13)});
  CarOf(0)->PlayFace("face_3");
  CarOf(1)->PlayFace("face_1");
  CarOf(1)->PlayFace("face_2");  // replaces the first at once
  EXPECT_EQ(LiveFaces(), 2);
  LocalEvent::Send("reset_game");
  Frames(2);
  EXPECT_EQ(LiveFaces(), 0);
  Frames(90);
  EXPECT_EQ(LiveFaces(), 0);
}

TEST_F(GameTest, APendingPunchDiesWithTheLevel) {
  Build(6, 8, {Rec(2, 25), Rec(15, 12, 0, "{\"0\": 14}")});
  Settle();
  Flick(CarOf(0), {0, 40});
  ASSERT_TRUE(RunUntil([&] { return game->bEnd; }, 300));
  LocalEvent::Send("reset_game");
  Frames(60);
  Car* fresh = CarOf(0);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->node()->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(game->hasResult);  // the old level's result is not shown on the new one
  EXPECT_FALSE(game->bDelayEnd);
  EXPECT_FALSE(game->bEnd);
}

TEST_F(GameTest, AKnockedBoxCleanUpAfterARestartTouchesNothing) {
  Build(6, 8, {Rec(2, 25), Rec(13, 7)});
  Settle();
  Flick(CarOf(0), {0, 40});
  RunUntil([&] { return CarOf(0)->emms == EmMStatus::BALL; }, 300);
  LocalEvent::Send("reset_game");
  Frames(150);
  ASSERT_EQ(game->mBoxs.size(), 1u);
  EXPECT_TRUE(game->mBoxs[0]->node()->activeSelf());
  EXPECT_FLOAT_EQ(game->mBoxs[0]->position().x, -1.5f);
}

TEST_F(GameTest, OverlappingThrowsRestoreTheGravityFromBeforeTheFirst) {
  Build(6, 8, {Rec(19, 14), Rec(1, 0), Rec(1, 4)});
  PhysicsWorld::Get().SetGravity({0, -5, 0});
  game->_ThrowFly(CarOf(1), Piece(0), true);
  Frames(60);
  game->_ThrowFly(CarOf(2), Piece(0), true);
  EXPECT_EQ(PhysicsWorld::Get().gravity().y, -26.81f);
  Frames(200);  // 3.3 s after the second throw
  EXPECT_EQ(PhysicsWorld::Get().gravity().y, -26.81f);
  Frames(60);
  EXPECT_EQ(PhysicsWorld::Get().gravity().y, -5.0f);
}

}  // namespace
}  // namespace unpark::test
