// The first-flick census on the trap lot (trap_lot.h). Under a limit of five, flicking T right
// first loses; without the wall ahead of T, T simply leaves and no first flick loses.
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tests/tools/trap_lot.h"
#include "tools/census/TrapCensus.h"

using namespace unpark;
using namespace unpark::census;

namespace {

constexpr int kT = test::kTrapLotT, kX = test::kTrapLotX;

MapTile Lot(bool wallAheadOfT) { return test::TrapLot(5, wallAheadOfT); }

class TrapCensusTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }
};

TEST_F(TrapCensusTest, TheFlickIntoTheWayOutIsATrapOnlyWithTheWallAhead) {
  for (bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "wall ahead of T" : "T free to the right");
    const MapTile map = Lot(wall);
    Census c = TakeCensus(map);
    EXPECT_TRUE(c.why.empty()) << c.why;
    EXPECT_EQ(c.optimal, 4);
    EXPECT_EQ(c.limit, 5);
    EXPECT_EQ(c.flicks, 8);
    EXPECT_EQ(c.losses, 0);
    EXPECT_EQ(c.unknown, 0);
    EXPECT_EQ(c.bounces, 0);  // a flick that does not move a car costs one, and one is spare
    if (wall) {
      ASSERT_EQ(c.traps, 1);
      EXPECT_EQ(c.trapMoves[0].tile, kT);
      EXPECT_EQ(c.trapMoves[0].dir, "right");
      EXPECT_EQ(c.trapMoves[0].optimumAfter, 5);
      EXPECT_EQ(c.trapMoves[0].movesLeft, 4);
    } else {
      EXPECT_EQ(c.traps, 0);
      EXPECT_TRUE(c.trapMoves.empty());
    }
    // The static rules see the same: T's flick right leaves five to do, or just X, Y and B.
    int optimal = -1;
    for (const FirstFlick& f : StaticFirstFlicks(map, {}, &optimal)) {
      if (f.tile != kT || f.dir != "right") continue;
      EXPECT_TRUE(f.moved);
      EXPECT_EQ(f.optimumAfter, wall ? 5 : 3);
    }
    EXPECT_EQ(optimal, 4);
  }
}

// A first flick that ends the level at once is counted apart, whatever the moves left.
TEST_F(TrapCensusTest, LossesAndUnjudgedFlicksAreNeitherTrapsNorBounces) {
  const MapTile map = Lot(true);
  std::vector<FirstFlick> flicks = {
      {kT, "right", true, false, false, 5},   // trap
      {kT, "left", false, false, false, 4},   // bounce: loses only under a tighter limit
      {kX, "up", true, true, false, -1},      // lost at once
      {kX, "down", true, false, true, -1},    // the solver gave up: unknown
      {kX, "down", true, false, false, -1},   // no way to win at all: a trap under any limit
  };
  Census c = Summarise(map, 4, true, flicks);
  EXPECT_EQ(c.flicks, 5);
  EXPECT_EQ(c.traps, 2);
  EXPECT_EQ(c.bounces, 0);
  EXPECT_EQ(c.losses, 1);
  EXPECT_EQ(c.unknown, 1);
  MapTile tight = map;
  tight.limitStep = 4;
  c = Summarise(tight, 4, true, flicks);
  EXPECT_EQ(c.bounces, 1);
  EXPECT_EQ(c.traps, 2);
  EXPECT_EQ(c.trapMoves[1].optimumAfter, -1);
  EXPECT_EQ(c.trapMoves[1].movesLeft, 3);
}

}  // namespace
