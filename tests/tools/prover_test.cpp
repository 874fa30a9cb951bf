// The proving player end to end: generated levels of every mode (and the first with boxes) are
// solved and then won by replaying the plan through the real simulation, and a car whose run
// crosses a pedestrian's route is held back until the pedestrian has walked clear (flicking at once is an accident).
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tools/generator/LevelGenerator.h"
#include "tools/generator/MapFile.h"
#include "tools/prover/Prover.h"
#include "board/LevelHarness.h"
#include "tools/solver/Solver.h"
#include "tests/tools/crossing_lot.h"

using namespace unpark;
using test::CrossingLot;

namespace {

class ProverTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }
};

TEST_F(ProverTest, GeneratedLevelsOfEveryModeAreWonByReplay) {
  struct Case {
    EmLvType mode;
    int lv;
  } cases[] = {{EmLvType::ORDINARY, 12}, {EmLvType::ORDINARY, 65}, {EmLvType::DIFFICULTY, 5}, {EmLvType::BIGCAR, 1}, {EmLvType::BOSS, 1}};
  for (const Case& c : cases) {
    auto proved = [](const MapTile& m) { return prover::Prove(m).proved; };
    MapTile map = generator::GenerateLevel(c.mode, c.lv, 2024, proved).map;
    auto puzzle = solver::Puzzle::Build(map, nullptr);
    ASSERT_TRUE(puzzle) << map.key;
    solver::SolveResult solved = solver::Solve(*puzzle);
    ASSERT_TRUE(solved.solvable) << map.key;
    prover::ProveResult r = prover::Prove(map);
    EXPECT_TRUE(r.proved) << map.key << ": " << r.why << " after " << r.plan.size() << " flicks, " << r.resolves
                          << " new solves, limit " << map.limitStep << "\n" << generator::WriteMapFile({map});
    EXPECT_EQ(r.optimal, solved.moves) << map.key;
    if (r.resolves == 0) {
      EXPECT_EQ(static_cast<int>(r.plan.size()), solved.moves) << map.key;
    }
    EXPECT_EQ(r.report["result"]["win"], true) << map.key;
  }
}

TEST_F(ProverTest, WaitsForAWalkingPedestrianToClearTheRun) {
  MapTile map = CrossingLot();
  prover::ProveResult r = prover::Prove(map);
  ASSERT_TRUE(r.proved) << r.why;
  ASSERT_EQ(r.plan.size(), 1u);
  EXPECT_EQ(r.plan[0].tile, 0);
  EXPECT_EQ(r.plan[0].dir, "up");
  EXPECT_GT(r.plan[0].waited, 30);  // the pedestrian needs seconds to walk clear
}

TEST_F(ProverTest, FlickingAcrossThePedestrianAtOnceIsAnAccident) {
  LevelHarness run(CrossingLot(), {.seed = 1});
  run.Settle();
  ASSERT_TRUE(run.Swipe(0, "up"));
  for (int i = 0; i < 600 && !run.ResultShown(); ++i) run.Frame();
  ASSERT_TRUE(run.ResultShown());
  EXPECT_FALSE(run.game()->result.win);
  EXPECT_EQ(run.game()->result.loseType, 0);
}

}  // namespace
