// The model cache, bump animations, and the watches the set-up arms.
#include "tests/level/game_fixture.h"
#include "engine/Log.h"

namespace unpark::test {
namespace {

// Build has already loaded the models this record needs, so LoadPre must run its callback before
// it returns. No frame passes between the call and the count, so a deferred answer would leave
// calls at 0 and a repeated one at 2.
TEST_F(GameTest, LoadPreWithEverythingCachedAnswersAtOnceAndOnce) {
  Build(6, 8, {Rec(1, 0)});
  int calls = 0;
  Game::LoadPre(game->playerRecord, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(Game::FindPreWithKey("car2_2_01014"));
  EXPECT_TRUE(Game::FindPreWithKey("car2_3_21014"));
  EXPECT_TRUE(Game::FindPreWithKey("barrier15"));
}

// Record types 20 and 18 have no prefab. Each logs an error, yet the piece is still created and
// keeps its cell: the record at index 10 is found both as Piece(1) and as mNulltiles[10].
TEST_F(GameTest, APieceWithoutAModelStandsAsAnEmptyCell) {
  LogCapture log;
  Build(6, 8, {Rec(1, 0), Rec(20, 10), Rec(18, 11)});
  EXPECT_TRUE(log.HasError("找不到预制体类型: BARRIER13"));
  EXPECT_TRUE(log.HasError("找不到预制体类型: BARRIER11"));
  ASSERT_TRUE(Piece(1));
  EXPECT_EQ(Piece(1)->emtt, EmTType::BARRIER13);
  EXPECT_EQ(game->mNulltiles[10]->emtt, EmTType::BARRIER13);
}

TEST_F(GameTest, BumpAnimationsAreNamedRelativeToTheHeading) {
  Build(6, 8, {Rec(2, 19, 90), Rec(6, 0), Rec(10, 40)});
  Car* car = CarOf(0);  // heading 270
  car->PlayColliderAnim(90);
  // A car's clip is the bump direction less its heading, wrapped to a full turn: 90 - 270 = -180,
  // which plays as collider180. The two pieces below have their Animator on their own node, not on
  // a child model.
  auto* anim = car->node()->Find("car/car")->GetComponent<Animator>();
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim->current(), "collider180");
  Piece(1)->PlayColliderAnim(0);
  EXPECT_EQ(Piece(1)->node()->GetComponent<Animator>()->current(), "fence");
  Piece(2)->PlayColliderAnim(270);
  EXPECT_EQ(Piece(2)->node()->GetComponent<Animator>()->current(), "collider270");
}

TEST_F(GameTest, TheLotLocksOnceClearedAndTheWinEffectPlaysNearTheGate) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  Flick(CarOf(0), {0, 40});
  // The lock has to be seen taken before the result is awaited; otherwise the last check would
  // also pass if it had never been set.
  ASSERT_TRUE(RunUntil([&] { return TouchLocks::IsLocked("out_car_success_lock"); }, 120));
  ASSERT_TRUE(RunUntil([&] { return game->hasResult; }));
  EXPECT_EQ(Count("game_win_eff"), 1);
  EXPECT_FALSE(TouchLocks::IsLocked("out_car_success_lock"));  // released when the result shows
}

TEST_F(GameTest, TheSeasonalGiftCarReplacesExactlyOneCar1) {
  // Inside the event window, level 8 of the ordinary mode.
  clock->Set(GameModel::DaysFromCivil(2023, 12, 20) * 86400000LL + 12 * 3600000LL);
  int gifts = 0, tries = 0;
  // Whether a gift car appears depends on the random draw, so each build gets its own fixed seed.
  // With at most one gift per build, a sum strictly between 0 and 8 proves that some seeds place
  // one and others do not.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    GameModel::Seed(seed);
    Build(6, 8, {Rec(2, 0), Rec(2, 2), Rec(2, 4)}, 0, 0, "0_7");
    int n = 0;
    for (Car* c : game->mCars) n += c->emtt == EmTType::CAR4;
    EXPECT_LE(n, 1);
    if (n == 1) {
      for (Car* c : game->mCars) EXPECT_EQ(c->bChristmasCar, c->emtt == EmTType::CAR4);
    }
    gifts += n;
    ++tries;
    game->node()->Destroy();
    Frames(1);
  }
  EXPECT_GT(gifts, 0);
  EXPECT_LT(gifts, tries);
  // Outside the window no gift car is placed.
  clock->Set(GameModel::DaysFromCivil(2024, 6, 1) * 86400000LL);
  Build(6, 8, {Rec(2, 0), Rec(2, 2), Rec(2, 4)}, 0, 0, "0_7");
  for (Car* c : game->mCars) EXPECT_EQ(c->emtt, EmTType::CAR1);
}

}  // namespace
}  // namespace unpark::test

namespace unpark::test {
namespace {

TEST_F(GameTest, ASkinChangeDressesTheCarsAgain) {
  Build(6, 8, {Rec(1, 0), Rec(15, 12, 0, "{\"0\": 14}")});
  Node* before = CarOf(0)->node()->Find("car/car");
  LogCapture log;
  LocalEvent::Send("skin_up", 1014);
  LocalEvent::Send("skin_up", std::vector<int>{4001, 3001});
  EXPECT_TRUE(log.errors.empty());
  Frames(1);
  Node* after = CarOf(0)->node()->Find("car/car");
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_TRUE(Piece(1)->node()->FindChild("model"));
  // The car caches its model's top node, so the cached reference must move to the new model along
  // with the change.
  EXPECT_EQ(CarOf(0)->traTop.get(), after->FindChild("top"));
}

}  // namespace
}  // namespace unpark::test

namespace unpark::test {
namespace {

TEST_F(GameTest, TheCameraBacksOffForLargeLots) {
  struct Case {
    int W, H;
    float fov;
  } cases[] = {{20, 20, 26}, {27, 15, 30}, {6, 8, 26}};
  for (const auto& c : cases) {
    Build(c.W, c.H, {Rec(1, 0)});
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView, c.fov) << c.W << "x" << c.H;
    // Both far corners of the lot are on screen.
    for (Vec3 corner : {Vec3{c.W / 2.0f, 0, c.H / 2.0f}, Vec3{-c.W / 2.0f, 0, -c.H / 2.0f}}) {
      Vec3 s = cam->WorldToScreenPoint(corner);
      // A positive depth means the corner lies in front of the camera; the x checks mean little
      // for a point behind it. They allow one pixel of rounding.
      EXPECT_GT(s.z, 0);
      EXPECT_GE(s.x, -1);
      EXPECT_LE(s.x, Screen::width() + 1);
    }
    game->node()->Destroy();
    Frames(1);
  }
  LocalEvent::Send("upcamera", 1);  // no live board: nothing happens
}

TEST_F(GameTest, EachOrdinaryCarLeavingARescueLevelAddsASecond) {
  Build(6, 8, {Rec(2, 16), Rec(4, 0)}, 0, /*limitTime=*/60, "2_0");
  Settle();
  Flick(CarOf(0), {0, 40});
  float before = game->remainTime;
  ASSERT_TRUE(RunUntil([&] {
    // Until the car is out, each call stores the current time, so before ends up holding the value
    // from the frame just ahead of the bonus. At a step of 1/60 the difference is 1 - 0.0167 =
    // 0.9833.
    if (CarOf(0)->emms >= EmMStatus::OUT) return true;
    before = game->remainTime;
    return false;
  }, 120));
  // The frame that takes the car out counts down one frame and adds the bonus second.
  EXPECT_NEAR(game->remainTime - before, 1 - backend.step, 1e-3f);
  // The big car has not moved, so the rescue is still undecided.
  EXPECT_FALSE(game->bEnd);
}

}  // namespace
}  // namespace unpark::test
