// The result window's way on: the special-level slots, the next level (the last map included) and
// the multiplier cells.
#include <gtest/gtest.h>

#include "progress/screens/ResultUI.h"
#include "progress/rules/ResultRules.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"

namespace unpark {
namespace {

// Checks where a finished level leads by setting a UserData by hand and calling the rules
// directly, with no window or scene. NextLevel changes the record in place and also returns the
// offer and whether play starts, so the tests compare both. It is given the shared MapConfig,
// which is why a test calls Maps first. CsvManager and MapConfig are process-wide singletons, so
// Clear runs before and after each test to keep maps from leaking into the next one. The
// multiplier test needs none of this state and stands outside the fixture.
class ResultFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    CsvManager::Ins().csvDatas.clear();
    MapConfig::Ins().mapTiles.clear();
  }
  // Maps 0.._ordinary-1 of the ordinary mode, and the given counts of boss and big-car maps.
  static void Maps(int ordinary, int boss, int bigcar) {
    auto add = [](EmLvType mode, int n) {
      for (int i = 0; i < n; ++i) {
        MapTile m;
        m.emlvt = mode;
        m.lv = i;
        MapConfig::Ins().mapTiles.Put(MapConfig::LevelKey(mode, i), m);
      }
    };
    add(EmLvType::ORDINARY, ordinary);
    add(EmLvType::BOSS, boss);
    add(EmLvType::BIGCAR, bigcar);
  }
};

TEST_F(ResultFlowTest, SpecialSlotsComeAfterLevelFourteenEveryFifthWithEveryFourthABigCar) {
  using O = rules::Offer;
  // Levels count from 0, so 14 is the first slot and another follows every five levels. The big
  // car takes the fifth and the ninth slot: 14 + 4 * 5 = 34 and 14 + 8 * 5 = 54.
  for (auto [lv, want] : {std::pair{13, O::None}, {14, O::Boss}, {15, O::None}, {19, O::Boss}, {24, O::Boss},
                          {29, O::Boss}, {34, O::Bigcar}, {39, O::Boss}, {54, O::Bigcar}, {0, O::None}}) {
    SCOPED_TRACE(lv);
    EXPECT_EQ(rules::SlotAfter(lv), want);
  }
}

TEST_F(ResultFlowTest, NextLevelAfterAWinInEachMode) {
  // Boss maps are 0 to 2, so a record with bosslv 3 has no boss left to play.
  Maps(40, 3, 2);
  struct Case {
    const char* what;
    EmLvType mode;
    int lv, ordinarylv, bosslv, bigcarlv;
    bool win;
    EmLvType wantMode;
    int wantLv, wantOrdinary, wantBoss, wantBigcar;
    rules::Offer offer;
    int offerLv;
    bool start;
  };
  using O = rules::Offer;
  // Winning 13 moves to 14, a boss slot; bosslv 2 still has a map, so offerLv is 2 and play waits
  // for the answer. With bosslv 3 the offer still reads Boss, but offerLv is -1 and play starts:
  // the offer alone does not tell whether there is a level to offer.
  const Case cases[] = {
      {"ordinary 13 won offers boss", EmLvType::ORDINARY, 13, 13, 2, 0, true, EmLvType::ORDINARY, 14, 14, 2, 0, O::Boss, 2, false},
      {"ordinary 33 won offers big car", EmLvType::ORDINARY, 33, 33, 0, 1, true, EmLvType::ORDINARY, 34, 34, 0, 1, O::Bigcar, 1, false},
      {"ordinary 15 won goes on", EmLvType::ORDINARY, 15, 15, 0, 0, true, EmLvType::ORDINARY, 16, 16, 0, 0, O::None, -1, true},
      {"every boss played: ordinary goes on", EmLvType::ORDINARY, 18, 18, 3, 0, true, EmLvType::ORDINARY, 19, 19, 3, 0, O::Boss, -1, true},
      {"ordinary lost replays", EmLvType::ORDINARY, 13, 13, 0, 0, false, EmLvType::ORDINARY, 13, 13, 0, 0, O::None, -1, true},
      {"boss won returns to ordinary", EmLvType::BOSS, 1, 14, 1, 0, true, EmLvType::ORDINARY, 14, 14, 2, 0, O::None, -1, true},
      {"big car won returns to ordinary", EmLvType::BIGCAR, 0, 34, 0, 0, true, EmLvType::ORDINARY, 34, 34, 0, 1, O::None, -1, true},
      {"boss lost replays it", EmLvType::BOSS, 1, 14, 1, 0, false, EmLvType::BOSS, 1, 14, 1, 0, O::None, -1, true},
      {"challenge won waits for the list", EmLvType::DIFFICULTY, 2, 5, 0, 0, true, EmLvType::DIFFICULTY, 3, 5, 0, 0, O::None, -1, false},
      {"challenge lost replays", EmLvType::DIFFICULTY, 2, 5, 0, 0, false, EmLvType::DIFFICULTY, 2, 5, 0, 0, O::None, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserData u;
    u.emlvt = c.mode;
    u.lv = c.lv;
    u.ordinarylv = c.ordinarylv;
    u.bosslv = c.bosslv;
    u.bigcarlv = c.bigcarlv;
    rules::Next n = rules::NextLevel(u, c.win, MapConfig::Ins());
    EXPECT_EQ(u.emlvt, c.wantMode);
    EXPECT_EQ(u.lv, c.wantLv);
    EXPECT_EQ(u.ordinarylv, c.wantOrdinary);
    EXPECT_EQ(u.bosslv, c.wantBoss);
    EXPECT_EQ(u.bigcarlv, c.wantBigcar);
    EXPECT_EQ(n.offer, c.offer);
    EXPECT_EQ(n.offerLv, c.offerLv);
    EXPECT_EQ(n.startGame, c.start);
  }
}

TEST_F(ResultFlowTest, TheLevelAfterTheLastMapIsTheLastMapAgainAndOffersNothing) {
  // Fourteen ordinary maps: winning the last one would reach the first boss slot (lv 14).
  Maps(14, 3, 1);
  UserData u;
  u.lv = u.ordinarylv = 13;
  rules::Next n = rules::NextLevel(u, true, MapConfig::Ins());
  EXPECT_EQ(u.lv, 13);
  EXPECT_EQ(u.ordinarylv, 13);
  EXPECT_TRUE(n.lastLevel);
  EXPECT_TRUE(n.startGame);
  EXPECT_EQ(n.offer, rules::Offer::None);
  ASSERT_NE(MapConfig::Ins().FindMapWithTypeIdx(EmLvType::ORDINARY, u.lv), nullptr);

  // A boss won while the ordinary levels are used up returns to a level that exists.
  u.emlvt = EmLvType::BOSS;
  // ordinarylv is still 13 from the first half, and that is the level the boss win must return to.
  u.lv = 0;
  rules::NextLevel(u, true, MapConfig::Ins());
  EXPECT_EQ(u.emlvt, EmLvType::ORDINARY);
  EXPECT_NE(MapConfig::Ins().FindMapWithTypeIdx(EmLvType::ORDINARY, u.lv), nullptr);
}

TEST(ResultMultiplier, ArrowCellsWithTheWiderMiddleCell) {
  // The values a tenth apart pin which cell owns an edge: -216 and -72 belong to the cell on their
  // right, 72.5 is still the middle cell, and 216 already belongs to the last.
  for (auto [x, cell] : {std::pair{-288.0f, 0}, {-216.1f, 0}, {-216.0f, 1}, {-72.1f, 1}, {-72.0f, 2}, {72.0f, 2},
                         {72.5f, 2}, {72.6f, 3}, {215.9f, 3}, {216.0f, 4}, {288.0f, 4}}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(ResultUI::CellAt(x), cell);
  }
}

}  // namespace
}  // namespace unpark
