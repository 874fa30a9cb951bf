// Stars, the single ending of a level, countdowns and the modes' own ways to win.
#include "tests/level/game_fixture.h"

namespace unpark::test {
namespace {

class OutcomeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Game::s_showResult() = [this](bool win, int stars, int loseType) { shown.push_back({win, loseType, stars}); };
  }
  void TearDown() override {
    Game::s_showResult() = nullptr;
    GameTest::TearDown();
  }
  struct Shown {
    bool win;
    int loseType, stars;
  };
  std::vector<Shown> shown;
};

TEST_F(OutcomeTest, StarsFromTheMovesLeft) {
  Build(6, 8, {Rec(1, 0)}, 20, 0, "0_0", /*star3=*/10, /*star2=*/5);
  struct Case {
    int steps, stars;
  } cases[] = {{12, 3}, {10, 3}, {9, 2}, {5, 2}, {4, 1}, {0, 1}, {-1, 1}};
  for (const auto& c : cases) EXPECT_EQ(game->StarsFor(c.steps), c.stars) << c.steps;
}

TEST_F(OutcomeTest, OnlyTheFirstEndingCountsButASkipAlwaysWins) {
  Build(6, 8, {Rec(1, 0)});
  game->ToResult(false, 0, 1);
  game->ToResult(true, 0, -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].win);
  EXPECT_EQ(shown[0].loseType, 1);
  LocalEvent::Send("result_game", true);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[1].win);
  EXPECT_EQ(shown[1].loseType, -1);
}

// The results window's own buttons wait for the board's locks: a skip (shown at once, before its
// window has opened) must leave none behind, however early in the level it comes.
class SkipTest : public OutcomeTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkipTest, ASkipLeavesNoTouchLockBehind) {
  Build(6, 8, {Rec(2, 13), Rec(1, 4)});
  Frames(GetParam());
  LocalEvent::Send("result_game", true);
  Frames(30);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].win);
  EXPECT_FALSE(TouchLocks::IsLocked("out_car_success_lock"));
}

// While the cars appear, once they stand, and later in the level.
INSTANTIATE_TEST_SUITE_P(AtFrame, SkipTest, ::testing::Values(2, 30, 200));

TEST_F(OutcomeTest, ADelayedEndingKeepsTheBoardMovingUntilShown) {
  Build(6, 8, {Rec(2, 13), Rec(1, 4)});
  Settle();
  Flick(CarOf(0), {0, 40});
  game->ToResult(false, 0.5f, 2);
  EXPECT_TRUE(game->bEnd);
  EXPECT_TRUE(game->bDelayEnd);
  Vec3 before = CarOf(0)->position();
  Frames(10);
  EXPECT_NE(CarOf(0)->position(), before);
  Frames(25);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(game->bDelayEnd);
  Vec3 frozen = CarOf(0)->position();
  Frames(10);
  EXPECT_EQ(CarOf(0)->position(), frozen);
}

TEST_F(OutcomeTest, TheTimeRunsOutAfterTheFirstMove) {
  Build(6, 8, {Rec(2, 13), Rec(1, 4)}, 0, /*limitTime=*/2);
  Settle();
  Frames(200);
  EXPECT_TRUE(shown.empty());
  Flick(CarOf(0), {0, 40});
  Frames(60);
  EXPECT_EQ(game->remainTime, 1);
  Frames(60);
  EXPECT_EQ(game->remainTime, 0);
  EXPECT_TRUE(game->bEnd);
  EXPECT_EQ(game->result.loseType, 2);
  EXPECT_EQ(game->result.delay, 0.5f);
}

TEST_F(OutcomeTest, ARescueIsWonWhenTheBigCarReachesTheRoad) {
  Build(6, 8, {Rec(4, 0), Rec(1, 46)}, 0, /*limitTime=*/60, "2_0");
  Settle();
  Flick(CarOf(0), {0, 40});
  ASSERT_TRUE(RunUntil([&] { return game->bEnd; }, 600));
  EXPECT_TRUE(game->result.win);
  EXPECT_GE(game->result.delay, 1.0f);
  EXPECT_LT(game->result.delay, 3.0f);
  EXPECT_LT(game->remainTime, 60);
}

TEST_F(OutcomeTest, TheBigCarsTimeBarFollowsItAsItDrives) {
  Build(6, 12, {Rec(4, 48), Rec(1, 46)}, 0, /*limitTime=*/60, "2_0");
  Settle();
  Car* big = CarOf(0);
  Flick(big, {0, 40});
  Frames(1);
  ASSERT_EQ(big->emms, EmMStatus::PARK);
  Node* loop = big->tlLoop.get();
  ASSERT_NE(loop, nullptr);
  const float startY = loop->localPosition.y;
  const float startZ = big->position().z;
  Frames(6);
  ASSERT_EQ(big->emms, EmMStatus::PARK);
  ASSERT_GT(big->position().z, startZ + 0.5f);  // driving up the lot
  EXPECT_GT(loop->localPosition.y, startY + 5);  // and the bar with it, up the screen
}

TEST_F(OutcomeTest, ChallengeLevelsWinThroughTheStarBar) {
  struct Case {
    int star3;  // 4 moves are left: a full third star flies the star trail first
    int stars;
  } cases[] = {{3, 3}, {10, 2}};
  for (const auto& c : cases) {
    shown.clear();
    GameBus::ClearSent();
    Build(6, 8, {Rec(2, 13)}, /*limitStep=*/5, 0, "1_0", c.star3, 2);
    Settle();
    Flick(CarOf(0), {0, 40});
    ASSERT_TRUE(RunUntil([&] { return !shown.empty(); }, 1200)) << c.star3;
    EXPECT_TRUE(shown[0].win);
    EXPECT_EQ(game->result.delay, 1.2f);
    EXPECT_EQ(Count("star_bar_eff"), 1);
    EXPECT_EQ(shown[0].stars, c.stars);
    game->node()->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace unpark::test
