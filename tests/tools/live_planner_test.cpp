// The live planner on a live game: it holds a flick back while a pedestrian walks across the run,
// and when the board is played off its plan it reads the real board and solves again.
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tools/generator/LevelGenerator.h"
#include "tools/prover/LivePlanner.h"
#include "board/LevelHarness.h"
#include "tools/solver/Board.h"
#include "tools/solver/Puzzle.h"
#include "tests/tools/crossing_lot.h"

using namespace unpark;
using test::CrossingLot;
using prover::LiveDecision;

namespace {

class LivePlannerTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }

  // Frames until the board is at rest or the result is up.
  static void Rest(LevelHarness& run, prover::LivePlanner& planner) {
    for (int i = 0; i < 1200 && !run.ResultShown() && !planner.AtRest(*run.game(), run.frames()); ++i) {
      run.Frame();
      planner.Watch(*run.game(), run.frames());
    }
  }

  // Plays the planner's flicks until the level ends; false when the planner gets stuck.
  static bool PlayOut(LevelHarness& run, prover::LivePlanner& planner) {
    for (int flicks = 0; flicks < 100; ++flicks) {
      Rest(run, planner);
      if (run.ResultShown()) return true;
      LiveDecision d = planner.Decide(*run.game());
      if (d.kind == LiveDecision::Kind::Stuck) return false;
      if (d.kind == LiveDecision::Kind::Won) break;
      for (int w = 0; w < 1800 && !planner.LaunchIsSafe(*run.game(), run.frames(), run.dt(), d); ++w) run.Frame();
      if (!run.Swipe(d.step.tile, d.step.dir)) return false;
      planner.Flicked(d, run.frames(), run.dt());
    }
    for (int i = 0; i < 1200 && !run.ResultShown(); ++i) run.Frame();
    return run.ResultShown();
  }
};

TEST_F(LivePlannerTest, HoldsTheFlickUntilThePedestrianIsClearThenSeesTheBoardCleared) {
  MapTile map = CrossingLot();
  LevelHarness run(map, {.seed = 1});
  prover::LivePlanner planner(map);
  run.Settle();
  ASSERT_TRUE(planner.AtRest(*run.game(), run.frames()));
  LiveDecision d = planner.Decide(*run.game());
  ASSERT_EQ(d.kind, LiveDecision::Kind::Flick) << d.why;
  EXPECT_EQ(d.step.tile, 0);
  EXPECT_EQ(d.step.dir, "up");
  EXPECT_TRUE(d.leaves);
  EXPECT_EQ(planner.optimal(), 1);
  EXPECT_FALSE(planner.LaunchIsSafe(*run.game(), run.frames(), run.dt(), d));
  int waited = 0;
  while (!planner.LaunchIsSafe(*run.game(), run.frames(), run.dt(), d) && waited < 1800) {
    run.Frame();
    ++waited;
  }
  EXPECT_GT(waited, 30);
  ASSERT_TRUE(run.Swipe(d.step.tile, d.step.dir));
  planner.Flicked(d, run.frames(), run.dt());
  for (int i = 0; i < 1200 && !run.ResultShown(); ++i) run.Frame();
  ASSERT_TRUE(run.ResultShown());
  EXPECT_TRUE(run.game()->result.win);
  EXPECT_EQ(planner.Decide(*run.game()).kind, LiveDecision::Kind::Won);
  EXPECT_EQ(planner.resolves(), 0);
}

TEST_F(LivePlannerTest, AnOffPlanFlickIsReadFromTheBoardAndSolvedAgain) {
  MapTile map = generator::GenerateLevel(EmLvType::ORDINARY, 30, 2024).map;
  auto puzzle = solver::Puzzle::Build(map, nullptr);
  ASSERT_TRUE(puzzle) << map.key;
  LevelHarness run(map, {.seed = 1});
  prover::LivePlanner planner(map);
  run.Settle();
  LiveDecision first = planner.Decide(*run.game());
  ASSERT_EQ(first.kind, LiveDecision::Kind::Flick) << first.why;
  // Someone else leaves with a car the plan does not start with.
  solver::Board b(*puzzle);
  int other = -1, otherDir = 0;
  for (size_t c = 0; c < puzzle->cars.size() && other < 0; ++c)
    for (int dir : {solver::kLow, solver::kHigh})
      if (puzzle->cars[c].tile != first.step.tile && b.Try(int(c), dir).kind == solver::FlickKind::Leave) {
        other = int(c);
        otherDir = dir;
        break;
      }
  ASSERT_GE(other, 0) << "no second car can leave at the start of " << map.key;
  const solver::PuzzleCar& oc = puzzle->cars[static_cast<size_t>(other)];
  ASSERT_TRUE(run.Swipe(oc.tile, solver::DirName(oc, otherDir)));
  // The rest of the plan no longer fits: its first step is gone and the board has changed.
  Rest(run, planner);
  ASSERT_FALSE(run.ResultShown());
  LiveDecision next = planner.Decide(*run.game());
  ASSERT_EQ(next.kind, LiveDecision::Kind::Flick) << next.why;
  EXPECT_EQ(planner.resolves(), 1);
  EXPECT_NE(next.step.tile, oc.tile);
  ASSERT_TRUE(run.Swipe(next.step.tile, next.step.dir));
  planner.Flicked(next, run.frames(), run.dt());
  ASSERT_TRUE(PlayOut(run, planner));
  EXPECT_TRUE(run.game()->result.win) << map.key;
}

}  // namespace
