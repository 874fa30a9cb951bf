// Censuses taken many levels at once, every flick a job of its own (with other jobs alongside),
// against one level at a time on this thread; and the two shortcuts of a census (a board left as
// it was takes the level's own solve, the jets' wait runs only with a car over a jet) against what
// they stand in for.
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tests/tools/trap_lot.h"
#include "tools/ParallelJobs.h"
#include "tools/census/CensusBatch.h"
#include "tools/census/TrapCensus.h"

using namespace unpark;
using namespace unpark::census;

namespace {

// The trap lot (trap_lot.h) with the wall ahead of T. T left, B either way, Y left and X up move
// nothing: bounces when the limit leaves no flick to spare.
MapTile Lot(int limit) { return test::TrapLot(limit, true); }

// J (vertical, top rows) flicked down stops against the walls with a jet under it and is thrown at
// the next spray; up it leaves. K leaves either way.
constexpr int kJ = 0;
MapTile JetLot() {
  MapTile m;
  m.key = "0_2";
  m.width = 8;
  m.height = 8;
  m.limitStep = 6;
  m.starStep3 = 1;
  m.tiles = {{EmTType::CAR0, 2, 0, 1, {}},
             {EmTType::CAR0, 6, 0, 2, {}},
             {EmTType::COVER, 2 + 4 * 8, 0, 0, {}},
             {EmTType::BARRIER0, 2 + 6 * 8, 0, 0, {}},
             {EmTType::BARRIER0, 3 + 6 * 8, 0, 0, {}}};
  return m;
}

void ExpectSame(const Census& a, const Census& b) {
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.solvable, b.solvable);
  EXPECT_EQ(a.optimal, b.optimal);
  EXPECT_EQ(a.flicks, b.flicks);
  EXPECT_EQ(a.traps, b.traps);
  EXPECT_EQ(a.bounces, b.bounces);
  EXPECT_EQ(a.losses, b.losses);
  EXPECT_EQ(a.unknown, b.unknown);
  EXPECT_EQ(a.why, b.why);
  ASSERT_EQ(a.trapMoves.size(), b.trapMoves.size());
  for (size_t i = 0; i < a.trapMoves.size(); ++i) {
    EXPECT_EQ(a.trapMoves[i].tile, b.trapMoves[i].tile);
    EXPECT_EQ(a.trapMoves[i].dir, b.trapMoves[i].dir);
    EXPECT_EQ(a.trapMoves[i].optimumAfter, b.trapMoves[i].optimumAfter);
  }
}

class CensusBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }
};

TEST_F(CensusBatchTest, ABoardLeftAsItWasCostsTheLevelsOwnOptimum) {
  // With no flick to spare, each flick that moves nothing leaves the four flicks the level needs
  // to three moves: a bounce.
  Census tight = TakeCensus(Lot(4));
  EXPECT_EQ(tight.optimal, 4);
  EXPECT_EQ(tight.bounces, 5);
  EXPECT_EQ(TakeCensus(Lot(5)).bounces, 0);
  // A wrong start solve handed in is what the census builds on: it is really used, not redone.
  solver::SolveResult claimed;
  claimed.solvable = true;
  claimed.moves = 3;
  const MapTile map = Lot(4);
  CensusJob job(map, {}, &claimed);
  for (size_t i = 0; i < job.Flicks(); ++i) job.Play(i);
  EXPECT_EQ(job.Result().optimal, 3);
  EXPECT_EQ(job.Result().bounces, 0);
}

TEST_F(CensusBatchTest, ACarLeftOverAJetIsLostAtTheNextSpray) {
  Census c = TakeCensus(JetLot());
  EXPECT_EQ(c.flicks, 4);
  EXPECT_EQ(c.losses, 1);
  EXPECT_EQ(c.unknown, 0);
  EXPECT_EQ(c.traps + c.bounces, 0);
}

TEST_F(CensusBatchTest, ManyLevelsAtOnceCountAsOneAtATime) {
  const std::vector<MapTile> maps = {Lot(4), JetLot(), Lot(5), Lot(9)};
  std::vector<const MapTile*> ptrs;
  for (const MapTile& m : maps) ptrs.push_back(&m);
  JobsScope workers;
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    // Jobs alongside the flicks run once each.
    std::vector<int> ran(5, 0);
    std::vector<std::function<void()>> alongside;
    for (size_t k = 0; k < ran.size(); ++k) alongside.push_back([&ran, k] { ++ran[k]; });
    std::vector<Census> batch = TakeCensuses(ptrs, jobs, {}, {}, alongside);
    EXPECT_EQ(ran, std::vector<int>(ran.size(), 1));
    ASSERT_EQ(batch.size(), maps.size());
    for (size_t i = 0; i < maps.size(); ++i) ExpectSame(batch[i], TakeCensus(maps[i]));
  }
}

}  // namespace
