// The swipe through real pointer events: which way a flick sends a car, what a slow drag does,
// and what a launch reports.
#include "tests/level/game_fixture.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, FlickDirectionTable) {
  constexpr float kNone = -1;  // no launch, no move spent
  struct Case {
    int mapAngle;  // heading = (360 - mapAngle) % 360
    Vec2 flick;
    float moveAngle;
  } cases[] = {
      {0, {0, 40}, 0},      // along the axis
      {0, {0, -40}, 180},
      {0, {3, 4}, 0},       // 5 px, 37 degrees off the axis
      {0, {23, 40}, 0},     // 30 degrees off
      {0, {-24, -40}, 180},
      {0, {-5, 0}, kNone},  // straight across an upright car
      {0, {40, 0}, kNone},
      {0, {40, -3}, kNone},  // a few degrees below horizontal
      {0, {40, 22}, kNone},  // 61 degrees off
      {180, {0, 40}, 0},    // a car facing down backs up
      {270, {-40, 0}, 270},
      {270, {-30, 30}, 270},  // 45 degrees off
      {90, {30, -30}, 90},
      {270, {0, -40}, kNone},  // straight down on a car lying across
      {90, {22, 40}, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mapAngle << " " << c.flick.x << "," << c.flick.y);
    Build(6, 8, {Rec(2, c.mapAngle == 0 || c.mapAngle == 180 ? 13 : 19, c.mapAngle)}, /*limitStep=*/5);
    Settle();
    Car* car = CarOf(0);
    Flick(car, c.flick);
    Frames(1);
    if (c.moveAngle == kNone) {
      EXPECT_EQ(car->emms, EmMStatus::NULL_);
      EXPECT_EQ(game->remainStep, 5);
    } else {
      EXPECT_NE(car->emms, EmMStatus::NULL_);
      EXPECT_EQ(car->moveAngle, c.moveAngle);
      EXPECT_EQ(game->remainStep, 4);
    }
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameTest, AngleOfAPointerMovement) {
  EXPECT_FLOAT_EQ(Game::angle_360({0, 0}, {10, 0}), 0);
  EXPECT_FLOAT_EQ(Game::angle_360({0, 0}, {0, 10}), 90);
  EXPECT_FLOAT_EQ(Game::angle_360({0, 0}, {-10, 0}), 180);
  EXPECT_FLOAT_EQ(Game::angle_360({0, 0}, {0, -10}), 270);
  EXPECT_NEAR(Game::angle_360({5, 5}, {6, 6}), 45, 1e-4);
}

TEST_F(GameTest, ASlowDragNeverLaunches) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  Car* car = CarOf(0);
  Vec2 p = ScreenOf(car->position());
  backend.Down(p);
  Frames(1);
  for (int i = 1; i <= 100; ++i) {
    backend.Move(p + Vec2{0, 3.0f * i});
    Frames(1);
  }
  EXPECT_EQ(car->emms, EmMStatus::NULL_);
  EXPECT_EQ(Count("remove_finger"), 1);  // only the clear at the build
}

TEST_F(GameTest, ALaunchCountsAMoveAndStartsTheClock) {
  Build(6, 8, {Rec(2, 13), Rec(2, 16), Rec(1, 36)}, /*limitStep=*/2, /*limitTime=*/30);
  Settle();
  Frames(120);
  EXPECT_EQ(game->remainTime, 30);  // the countdown waits for the first move
  Flick(CarOf(0), {0, 40});
  EXPECT_EQ(game->remainStep, 1);
  ASSERT_EQ(Count("up_remain_step"), 1);
  for (const SentEvent& e : GameBus::Sent())
    if (e.name == "up_remain_step") {
      EXPECT_EQ(std::get<int>(e.args[0]), 1);
    }
  EXPECT_EQ(Count("start_remain_time"), 1);
  Frames(61);
  EXPECT_EQ(game->remainTime, 29);
  // The last move: a car stands idle with none left, so the level is lost and the clock stops.
  Flick(CarOf(1), {0, 40});
  Frames(30);
  EXPECT_TRUE(game->bEnd);
  EXPECT_EQ(game->result.loseType, 1);
  float stopped = game->remainTime;
  Frames(120);
  EXPECT_EQ(game->remainTime, stopped);
}

TEST_F(GameTest, WithoutAMoveLimitNothingIsCounted) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  Flick(CarOf(0), {0, 40});
  EXPECT_EQ(CarOf(0)->emms, EmMStatus::PARK);
  EXPECT_EQ(game->remainStep, -1);
  EXPECT_EQ(Count("up_remain_step"), 0);
}

TEST_F(GameTest, NoPressWhileLockedOrEnded) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  TouchLocks::Lock("out_car_success_lock");
  Flick(CarOf(0), {0, 40});
  Frames(2);
  TouchLocks::Unlock("out_car_success_lock");
  Frames(2);
  EXPECT_EQ(CarOf(0)->emms, EmMStatus::NULL_);
  game->ToResult(false, 5, 1);
  Flick(CarOf(0), {0, 40});
  EXPECT_EQ(CarOf(0)->emms, EmMStatus::NULL_);
}

TEST_F(GameTest, AFlickWhileTheCarsAppearIsAppliedWhenTheyHave) {
  struct Case {
    const char* what;
    bool released;
    bool otherLock;  // something else holds the board when the cars have appeared
    bool launched;
  } cases[] = {
      {"flicked and let go", true, false, true},
      {"still held", false, false, true},
      {"another lock at the end", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(6, 8, {Rec(2, 13)}, /*limitStep=*/5);
    ASSERT_TRUE(TouchLocks::IsLocked("_ToShowAnim"));
    Car* car = CarOf(0);
    const Vec2 at = ScreenOf(car->position());
    backend.Down(at);
    Frames(1);
    backend.Move(at + Vec2{0, 40});
    Frames(1);
    if (c.released) backend.Up(at + Vec2{0, 40});
    Frames(1);
    EXPECT_EQ(car->emms, EmMStatus::NULL_);  // not before the board is ready
    if (c.otherLock) TouchLocks::Lock("out_car_success_lock");
    Settle();
    Frames(1);
    TouchLocks::Unlock("out_car_success_lock");
    Frames(2);
    EXPECT_EQ(car->emms != EmMStatus::NULL_, c.launched);
    EXPECT_EQ(game->remainStep, c.launched ? 4 : 5);
    if (c.launched) {
      EXPECT_EQ(car->moveAngle, 0);
    }
    if (!c.released) backend.Up(at + Vec2{0, 40});
    game->node()->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace unpark::test
