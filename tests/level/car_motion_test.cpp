// The straight run, the bounce against each kind of obstacle, and the sweep's endings.
#include "tests/level/game_fixture.h"
#include "engine/physics/Rigidbody.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, ARunReachesTheEdgeAndLeaves) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  Car* car = CarOf(0);
  Flick(car, {0, 40});
  ASSERT_EQ(car->emms, EmMStatus::PARK);
  EmMStatus after = EmMStatus::PARK;
  float zAtEdge = 0;
  ASSERT_TRUE(RunUntil([&] {
    if (car->emms != EmMStatus::PARK) {
      after = car->emms;
      zAtEdge = car->position().z;
      return true;
    }
    return false;
  }));
  EXPECT_EQ(after, EmMStatus::OUT);
  EXPECT_FLOAT_EQ(zAtEdge, 4 - 1.5f);  // flush with the top edge when it joins
  EXPECT_EQ(car->roadIdx, 27);        // the top-left corner of this ring
}

TEST_F(GameTest, ABounceEndsFlushAgainstEachObstacleKind) {
  struct Case {
    const char* what;
    std::string obstacle;
    bool knocked;
  } cases[] = {
      {"barrier", Rec(6, 7), false},
      {"posts", Rec(22, 7), false},
      {"car", Rec(1, 1), false},
      {"box", Rec(13, 7), true},
  };
  for (const auto& c : cases) {
    Build(6, 8, {Rec(2, 25), c.obstacle});
    Settle();
    Car* car = CarOf(0);
    Flick(car, {0, 40});
    bool bounced = false;
    ASSERT_TRUE(RunUntil([&] {
      bounced = bounced || car->emms == EmMStatus::BALL;
      return bounced && car->emms == EmMStatus::NULL_;
    })) << c.what;
    EXPECT_FLOAT_EQ(car->position().z, 0.5f) << c.what;  // top at z = 2, the obstacle's bottom
    EXPECT_FLOAT_EQ(car->position().x, -1) << c.what;
    Tile* o = Piece(1);
    Rigidbody* rb = o->node()->GetComponent<Rigidbody>();
    EXPECT_EQ(rb && !rb->isKinematic(), c.knocked) << c.what;
    EXPECT_GE(Count("car_to_ball"), 1) << c.what;
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameTest, LoweredPostsLetACarThrough) {
  // The posts take a moment to sink, so the car starts far enough away.
  Build(6, 12, {Rec(2, 55), Rec(22, 7), Rec(1, 58)});
  Settle();
  Tile* posts = Piece(1);
  // Frozen red at the build, red, then green on the second launch: down.
  Flick(CarOf(2), {0, -40});
  RunUntil([&] { return CarOf(2) == nullptr || CarOf(2)->emms == EmMStatus::NULL_; }, 300);
  Frames(30);
  Flick(CarOf(0), {0, 40});
  Frames(30);
  EXPECT_FALSE(posts->IsBePillar(0));
  EXPECT_TRUE(RunUntil([&] { return CarOf(0)->emms >= EmMStatus::OUT; }, 300));
}

TEST_F(GameTest, PostsPassACarOnGreenAndBlockItOnYellowRightUnderThemOrSixRowsAway) {
  struct Case {
    int carIdx;        // a vertical car below the posts (row 1)
    int stepsBefore;   // cycle steps before the flick: 1 then the flick plays green, 2 yellow
    bool passes;
  } cases[] = {
      {13, 1, true}, {13, 2, false},  // right under the posts
      {43, 1, true}, {43, 2, false},  // six rows away
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "car at " << c.carIdx << (c.stepsBefore == 1 ? " on green" : " on yellow"));
    Build(6, 12, {Rec(2, c.carIdx), Rec(22, 7)});
    Settle();
    Tile* posts = Piece(1);
    for (int i = 0; i < c.stepsBefore; ++i) posts->PillarAnim();
    Frames(30);
    Car* car = CarOf(0);
    Flick(car, {0, 40});
    bool bounced = false, out = false;
    RunUntil([&] {
      Car* now = CarOf(0);
      bounced = bounced || (now && now->emms == EmMStatus::BALL);
      out = out || !now || now->emms >= EmMStatus::OUT;
      return bounced || out;
    }, 300);
    EXPECT_EQ(out, c.passes);
    EXPECT_EQ(bounced, !c.passes);
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameTest, AHitCarShowsAFaceTheMovingOneDoesNot) {
  Build(6, 8, {Rec(2, 25), Rec(1, 1)});
  Settle();
  Flick(CarOf(0), {0, 40});
  RunUntil([&] { return CarOf(0)->emms == EmMStatus::BALL; }, 300);
  EXPECT_TRUE(CarOf(1)->IsBeFace());
  EXPECT_FALSE(CarOf(0)->IsBeFace());
}

TEST_F(GameTest, TheLastCarOutWinsAtOnceExceptInChallenges) {
  for (const char* key : {"0_0", "1_0"}) {
    Build(6, 8, {Rec(2, 13)}, 0, 0, key);
    Settle();
    Flick(CarOf(0), {0, 40});
    RunUntil([&] { return game->mCars.empty(); });
    ASSERT_TRUE(game->mCars.empty()) << key;
    if (std::string(key) == "0_0") {
      EXPECT_TRUE(game->hasResult);
      EXPECT_TRUE(game->result.win);
      EXPECT_EQ(game->result.delay, 0);
      EXPECT_EQ(game->result.calledAt, game->result.shownAt);
    } else {
      EXPECT_FALSE(game->hasResult);
    }
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameTest, SpeedChangesEndExactlyOnTheirTarget) {
  Build(6, 8, {Rec(2, 13)});
  Car* car = CarOf(0);
  car->emms = EmMStatus::ROAD;
  car->SetAcceleration(30, 0, 3);
  float travelled = 0;
  for (int i = 0; i < 40 && car->curSpedd != car->targetSpeed; ++i) travelled += game->_StepFor(car, 1.0f / 60);
  EXPECT_EQ(car->curSpedd, 0);
  EXPECT_NEAR(travelled, 3, 0.3f);
  // From then on the status speed applies again.
  EXPECT_FLOAT_EQ(game->_StepFor(car, 0.05f), 1.0f);
}

}  // namespace
}  // namespace unpark::test
