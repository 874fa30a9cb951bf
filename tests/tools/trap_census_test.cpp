// The first-flick census on a hand-made lot. Four cars: X (vertical, walled above) leaves down;
// Y (across, walled left) can leave right once X is gone; B (vertical, walled below) up once Y
// is gone; T (across, flush against B) left once B is gone: four flicks. With a wall ahead of T,
// flicking T right first parks it across X's way out: X then waits for T, T for B, B for Y, and
// Y has to slide aside first, five flicks more. Under a limit of five that first flick loses;
// without the wall T simply leaves and no first flick loses.
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tools/census/TrapCensus.h"

using namespace unpark;
using namespace unpark::census;

namespace {

constexpr int kT = 0, kX = 3;

MapTile Lot(bool wallAheadOfT) {
  MapTile m;
  m.key = "0_1";
  m.width = 8;
  m.height = 8;
  m.limitStep = 5;
  m.starStep3 = 1;
  m.tiles = {{EmTType::CAR0, 3 + 4 * 8, 90, 1, {}},  // T
             {EmTType::CAR0, 1 + 4 * 8, 0, 2, {}},   // B
             {EmTType::CAR0, 1 + 2 * 8, 90, 3, {}},  // Y
             {EmTType::CAR0, 5 + 2 * 8, 0, 1, {}},   // X
             {EmTType::BARRIER0, 0 + 2 * 8, 0, 0, {}},
             {EmTType::BARRIER0, 1 + 6 * 8, 0, 0, {}},
             {EmTType::BARRIER0, 5 + 1 * 8, 0, 0, {}}};
  if (wallAheadOfT) m.tiles.push_back({EmTType::BARRIER0, 7 + 4 * 8, 0, 0, {}});
  return m;
}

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
