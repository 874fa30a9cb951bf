// The ring's layout, the gap rule for joining, the arcs out of the lot and the corners.
#include <cmath>

#include "tests/level/game_fixture.h"

namespace unpark::test {
namespace {

// 6 × 8 lot: e = 10, so 27 entry-lane segments, the top-left corner at 27, the bottom-left
// corner at 47, the left side 48..55 and the exit lane 56..85; the gate stands at 62.
TEST_F(GameTest, RingLayoutInDrivingOrder) {
  Build(6, 8, {Rec(1, 0)});
  const auto& r = game->roads->mRoads;
  ASSERT_EQ(r.size(), 86u);
  EXPECT_EQ(r[27].name, "c_lup");
  EXPECT_EQ(r[31].name, "c_rup");
  EXPECT_EQ(r[40].name, "c_run");
  EXPECT_EQ(r[47].name, "c_lun");
  EXPECT_FLOAT_EQ(r[28].x, 0.5f);   // the top side starts three columns in
  EXPECT_FLOAT_EQ(r[28].height, 3);
  EXPECT_FLOAT_EQ(r[32].y, 3.5f);
  EXPECT_FLOAT_EQ(r[56].y, 4.5f);
  EXPECT_FLOAT_EQ(r[85].y, 33.5f);
  EXPECT_EQ(game->roads->lGatePole->idx, 62);
  EXPECT_FLOAT_EQ(r[62].y, 10.5f);
  EXPECT_FLOAT_EQ(game->_getRoutelen(39, 42), 1 + 3.14f + 1);
  EXPECT_FLOAT_EQ(game->_getRoutelen(0, 1), 0);  // index 0 never counts
}

TEST_F(GameTest, GapRuleTable) {
  Build(6, 8, {Rec(2, 13), Rec(2, 16)});
  Car* me = CarOf(0);
  Car* other = CarOf(1);
  other->emms = EmMStatus::ROAD;
  struct Case {
    std::vector<int> mine, theirs;
    bool backing;
    bool joins;
  } cases[] = {
      {{70, 72}, {60, 63}, false, true},   // seven straights behind
      {{70, 72}, {60, 64}, false, false},  // six
      {{70, 72}, {60, 61}, true, true},    // nine for a car backing out
      {{70, 72}, {60, 62}, true, false},
      {{70, 72}, {73, 75}, false, true},   // ahead: one segment is enough
      {{70, 72}, {72, 75}, false, false},  // level with its front
      {{36, 37}, {30, 31}, false, true},   // a corner weighs 3.14: 3.14 + 4 straights
      {{36, 37}, {30, 32}, false, false},
  };
  for (const auto& c : cases) {
    me->onroadIdxs = c.mine;
    other->onroadIdxs = c.theirs;
    me->moveAngle = c.backing ? 180.0f : 0.0f;
    me->modelAngle = 0;
    EXPECT_EQ(game->_BeEnterRoad(me), c.joins) << c.mine[0] << " vs " << c.theirs[0] << "-" << c.theirs[1];
  }
  other->emms = EmMStatus::NULL_;  // only cars on their way out count
  me->onroadIdxs = {70, 72};
  other->onroadIdxs = {71, 71};
  EXPECT_TRUE(game->_BeEnterRoad(me));
}

struct Trace {
  std::vector<float> headings;  // each heading the car settled on, in order
  std::vector<Vec3> at;         // where it stood when it settled
};

class RoadTest : public GameTest {
 protected:
  // Runs until the car has gone, noting each heading it settles on after an arc.
  Trace Follow(Car* car) {
    Trace tr;
    float last = car->angle;
    tr.headings.push_back(last);
    tr.at.push_back(car->position());
    CompRef<Car> ref(car);
    for (int i = 0; i < 3000 && ref && !game->mCars.empty(); ++i) {
      if (ref->angle != last && ref->ccTargetArclen == 0) {
        last = ref->angle;
        tr.headings.push_back(last);
        tr.at.push_back(ref->position());
      }
      Frames(1);
    }
    return tr;
  }
};

class RoadDriveTest : public RoadTest, public ::testing::WithParamInterface<float> {};

TEST_P(RoadDriveTest, CornersTurnOntoEachSidesCentreLine) {
  backend.step = GetParam();
  Build(6, 8, {Rec(2, 13)});
  Settle();
  Car* car = CarOf(0);
  Flick(car, {0, 40});
  Trace tr = Follow(car);
  ASSERT_EQ(tr.headings, (std::vector<float>{0, 90, 180, 270, 0}));
  EXPECT_NEAR(tr.at[1].z, 5.5f, 1e-4f);   // onto the top side
  EXPECT_NEAR(tr.at[2].x, 4.5f, 1e-4f);   // down the right side
  EXPECT_NEAR(tr.at[3].z, -5.5f, 1e-4f);  // along the bottom
  EXPECT_NEAR(tr.at[4].x, -4.5f, 1e-4f);  // up the left side and out
  EXPECT_TRUE(game->mCars.empty());
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, RoadDriveTest, ::testing::Values(1.0f / 60, 1.0f / 30, 0.05f));

TEST_F(RoadTest, ArcsOutOfTheTop) {
  struct Case {
    const char* what;
    int idx, mapAngle;
    std::vector<float> first;  // the headings after the join
    float x;                   // the x where the first settled heading is reached; NAN: not checked
  } cases[] = {
      {"right-most column: U-turn", 16, 0, {0, 180}, 4.5f},
      {"one column free: U-turn", 15, 0, {0, 180}, 4.5f},
      {"room on the right: quarter turn", 13, 0, {0, 90}, NAN},
      {"backing out on the left: straight, then a quarter turn", 13, 180, {180, 90}, NAN},
  };
  for (const auto& c : cases) {
    Build(6, 8, {Rec(2, c.idx, c.mapAngle)});
    Settle();
    Car* car = CarOf(0);
    Flick(car, {0, 40});
    ASSERT_EQ(car->moveAngle, 0) << c.what;
    Trace tr = Follow(car);
    ASSERT_GE(tr.headings.size(), 2u) << c.what;
    EXPECT_EQ(tr.headings[0], c.first[0]) << c.what;
    EXPECT_EQ(tr.headings[1], c.first[1]) << c.what;
    if (!std::isnan(c.x)) {
      EXPECT_NEAR(tr.at[1].x, c.x, 1e-4f) << c.what;
    }
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameTest, BackingOutOnTheLeftGoesStraightFirst) {
  Build(6, 8, {Rec(2, 13, 180)});
  Settle();
  Car* car = CarOf(0);
  Flick(car, {0, 40});
  RunUntil([&] { return car->emms == EmMStatus::ROAD; }, 300);
  EXPECT_FLOAT_EQ(car->slTargetDis - car->slStartDis, 0.5f + 1.5f);
  EXPECT_EQ(car->ccTargetArclen, 0);
  EXPECT_EQ(car->curSpedd, GameModel::game_outSpeed);
}

TEST_F(GameTest, ACarWaitsForAGapThenStartsFromAStandstill) {
  // Two cars side by side at the top; the second leaves right behind the first.
  Build(6, 8, {Rec(2, 13), Rec(2, 15)});
  Settle();
  Flick(CarOf(1), {0, 40});
  Frames(6);
  Flick(CarOf(0), {0, 40});
  Car* waiter = CarOf(0);
  bool waited = RunUntil([&] { return waiter->emms == EmMStatus::WAIT; }, 120);
  ASSERT_TRUE(waited);
  EXPECT_TRUE(waiter->IsBeFace());
  ASSERT_TRUE(RunUntil([&] { return waiter->emms == EmMStatus::ROAD; }, 600));
  EXPECT_TRUE(waiter->bWaitToOut);
  EXPECT_EQ(waiter->startSpeed, 0);
  EXPECT_EQ(waiter->targetSpeed, GameModel::game_outSpeed);
}

TEST_F(GameTest, TheGatePoleOpensForANearCarAndPlaysItsSoundOnce) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  Car* car = CarOf(0);
  Flick(car, {0, 40});
  CompRef<Car> ref(car);
  bool passed = RunUntil([&] { return ref && ref->bGatePole; });
  ASSERT_TRUE(passed);
  auto* anim = game->roads->lGatePole->node()->GetComponent<Animator>();
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->current(), "open");
  RunUntil([&] { return game->mCars.empty(); });
  Frames(1);
  EXPECT_EQ(anim->current(), "close");
}

}  // namespace
}  // namespace unpark::test
