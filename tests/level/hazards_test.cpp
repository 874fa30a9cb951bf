// Pedestrians turning back and causing accidents, water jets and their spray window.
#include "tests/level/game_fixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, APedestrianWalksItsRouteBackAndForth) {
  // Route 12 → 14 → 26 on a lot with nothing in the way.
  Build(6, 8, {Rec(15, 12, 0, "{\"0\": 14, \"1\": 26}"), Rec(1, 46)});
  Tile* role = Piece(0);
  std::vector<int> visits;
  // The route cell the pedestrian stands on, or -1 while between cells.
  auto cellOf = [&] {
    for (int c : {12, 14, 26})
      if (SamePos(role->position(), game->GetTilePosWithIdx(c))) return c;
    return -1;
  };
  int last = 12;
  visits.push_back(12);
  for (int i = 0; i < 60 * 14; ++i) {
    Frames(1);
    int c = cellOf();
    // It can be on one cell for several frames; comparing with the last cell counts each arrival
    // once.
    if (c >= 0 && c != last) {
      visits.push_back(c);
      last = c;
    }
  }
  ASSERT_GE(visits.size(), 6u);
  // The turning cells are not repeated: after 26 it goes back over 14 to 12, then sets out again.
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + 6), (std::vector<int>{12, 14, 26, 14, 12, 14}));
}

TEST_F(GameTest, APedestrianTurnsBackFromAStandingCarAtMostEveryHalfSecond) {
  // Walking right from 12 towards 16; a parked car covers columns 2-3 of rows 2-3.
  Build(6, 8, {Rec(15, 12, 0, "{\"0\": 16}"), Rec(1, 14)});
  Tile* role = Piece(0);
  int turns = 0;
  float heading = role->angle;
  float maxX = -10;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    if (role->angle != heading) {
      heading = role->angle;
      ++turns;
    }
    maxX = std::max(maxX, role->position().x);
  }
  // It set off to the right during the build's frame; the only change since is the turn back.
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(role->angle, 270);
  // Six columns centred on x = 0 put the car's left edge at -1; the pedestrian must turn before
  // reaching -1.275.
  EXPECT_LT(maxX, -1 - 0.325f + 0.05f);
  EXPECT_FALSE(game->bEnd);
}

TEST_F(GameTest, ACarDrivenIntoAPedestrianStopsDeadAndIsThrown) {
  // The car drives up columns 1-2 while the route runs along row 2 from column 0 to 2, so they
  // meet.
  Build(6, 8, {Rec(2, 25), Rec(15, 12, 0, "{\"0\": 14}")});
  Settle();
  Car* car = CarOf(0);
  Flick(car, {0, 40});
  ASSERT_TRUE(RunUntil([&] { return game->bEnd; }, 300));
  EXPECT_EQ(car->emms, EmMStatus::NULL_);  // no bounce
  EXPECT_EQ(game->result.loseType, 0);
  EXPECT_EQ(game->result.delay, 3);
  EXPECT_FALSE(game->result.win);
  EXPECT_EQ(Piece(1)->rsStopTime, 99999);
  auto* rb = car->node()->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb);
  // The body stays kinematic, not moved by forces, until the punch: 0.6 s is 36 frames, so the 40
  // below leave four to spare.
  EXPECT_TRUE(rb->isKinematic());
  Frames(40);  // 0.6 s later the punch lands
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_EQ(PhysicsWorld::Get().gravity().y, -26.81f);
  ASSERT_TRUE(RunUntil([&] { return game->result.shownAt >= 0; }, 400));
  // Both stamps count frames: the delay of 3 s at 60 frames a second is 180.
  EXPECT_NEAR(float(game->result.shownAt - game->result.calledAt), 180, 2);
}

TEST_F(GameTest, TheJetSpraysOnlyInTheMiddleOfItsShow) {
  Build(6, 8, {Rec(19, 14), Rec(1, 36)});
  Tile* jet = Piece(0);
  jet->PlayAnim("fence");
  Node* spray = jet->node()->FindDeep("shuizhu_01");
  ASSERT_TRUE(spray);
  // The water node is active well before and after bCoverWaterSpray is set, so visible water does
  // not mean the flag is on.
  EXPECT_TRUE(spray->activeSelf());
  Frames(24);  // 0.4 s
  EXPECT_FALSE(jet->bCoverWaterSpray);
  Frames(12);  // 0.6 s
  EXPECT_TRUE(jet->bCoverWaterSpray);
  Frames(36);  // 1.2 s
  EXPECT_FALSE(jet->bCoverWaterSpray);
  EXPECT_TRUE(spray->activeSelf());
  Frames(24);  // 1.6 s
  EXPECT_FALSE(spray->activeSelf());
}

TEST_F(GameTest, AJetThrowsACarOnItButNotOneOnItsWayOut) {
  for (EmMStatus s : {EmMStatus::NULL_, EmMStatus::WAIT}) {
    Build(6, 8, {Rec(19, 14), Rec(1, 14)});
    Car* car = CarOf(1);
    // Setting the state and the spray flag by hand reaches each case without driving the car or
    // waiting for the show.
    car->emms = s;
    Piece(0)->bCoverWaterSpray = true;
    Frames(1);
    bool thrown = s == EmMStatus::NULL_;
    EXPECT_EQ(game->bEnd, thrown) << int(s);
    if (thrown) {
      EXPECT_EQ(game->result.loseType, 0);
      EXPECT_EQ(game->result.delay, 2.5f);
      EXPECT_FALSE(car->node()->GetComponent<Rigidbody>()->isKinematic());
    }
    // The loop builds a board per state, so this one is destroyed and given a frame to go before
    // the next Build.
    game->node()->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace unpark::test
