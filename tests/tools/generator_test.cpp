// Generated levels: the same seed gives the same file, every level is solvable within its move
// limit with star marks taken from its optimum, the piece kinds arrive along the curve, and the
// written file reads back as the same maps.
#include <gtest/gtest.h>

#include "tables/MapChecks.h"
#include "tables/MapConfig.h"
#include "tools/census/TrapCensus.h"
#include "tools/generator/LevelGenerator.h"
#include "tools/generator/MapFile.h"

using namespace unpark;
using namespace unpark::generator;

namespace {

std::vector<MapTile> Maps(EmLvType mode, int first, int count, uint64_t seed) {
  std::vector<MapTile> maps;
  for (auto& l : GenerateLevels(mode, first, count, seed)) maps.push_back(l.map);
  return maps;
}

bool Has(const MapTile& m, EmTType t) {
  for (const TileData& d : m.tiles)
    if (d.emtt == t) return true;
  return false;
}

TEST(Generator, SameSeedSameFileAndLevelsDoNotDependOnTheRange) {
  std::string a = WriteMapFile(Maps(EmLvType::ORDINARY, 0, 6, 42));
  EXPECT_EQ(a, WriteMapFile(Maps(EmLvType::ORDINARY, 0, 6, 42)));
  EXPECT_NE(a, WriteMapFile(Maps(EmLvType::ORDINARY, 0, 6, 43)));
  MapTile alone = Maps(EmLvType::ORDINARY, 4, 1, 42).front();
  EXPECT_EQ(WriteMapFile({alone}), WriteMapFile({Maps(EmLvType::ORDINARY, 0, 6, 42)[4]}));
}

TEST(Generator, EveryLevelIsSolvableWithinItsLimits) {
  struct Batch {
    EmLvType mode;
    int first, count;
  } batches[] = {{EmLvType::ORDINARY, 0, 14}, {EmLvType::ORDINARY, 38, 4}, {EmLvType::ORDINARY, 58, 4},
                 {EmLvType::DIFFICULTY, 0, 3}, {EmLvType::BIGCAR, 0, 3},  {EmLvType::BOSS, 0, 2}};
  for (const Batch& b : batches) {
    for (const MapTile& m : Maps(b.mode, b.first, b.count, 9)) {
      SCOPED_TRACE(m.key);
      EXPECT_TRUE(MapChecks::Pieces(m.key, m).empty());
      Grade g = GradeMap(m, {});
      ASSERT_TRUE(g.solvable);
      EXPECT_GE(m.limitStep, g.optimal);
      EXPECT_EQ(m.starStep3, m.limitStep - g.optimal);  // a perfect game earns three stars
      EXPECT_LE(m.starStep2, m.starStep3);
      EXPECT_GE(m.starStep2, 0);
      EXPECT_GE(g.hintMoves, g.optimal);  // the greedy plan never gets stuck
      switch (b.mode) {
        case EmLvType::DIFFICULTY: EXPECT_LE(m.limitStep - g.optimal, 2); EXPECT_GE(m.starStep3, 1); break;
        case EmLvType::BIGCAR:
          EXPECT_TRUE(Has(m, EmTType::CAR3));
          EXPECT_GT(m.limitTime, 0);
          EXPECT_GE(g.optimal, 2);  // the big car is never free at the start
          // The last allowed flick must not leave idle cars behind with no moves left.
          EXPECT_GT(m.limitStep, g.optimal);
          break;
        case EmLvType::BOSS: EXPECT_EQ(m.bossToLv, 14 + 5 * m.lv); EXPECT_GT(m.limitTime, 0); break;
        default: EXPECT_EQ(m.limitTime, 0); break;
      }
    }
  }
}

TEST(Generator, KindsArriveOneAtATime) {
  std::vector<MapTile> early = Maps(EmLvType::ORDINARY, 0, KindStart::kBarriers, 5);
  for (const MapTile& m : early)
    for (const TileData& t : m.tiles) EXPECT_TRUE(t.emtt >= EmTType::CAR0 && t.emtt <= EmTType::CAR2) << m.key;
  struct Intro {
    int lv;
    std::vector<EmTType> types;
  } intros[] = {{KindStart::kBoxes, {EmTType::BOX1, EmTType::BOX2}},
                {KindStart::kPosts, {EmTType::PILLAR}},
                {KindStart::kWalkers, {EmTType::ROLE0}},
                {KindStart::kJets, {EmTType::COVER}}};
  for (const Intro& in : intros) {
    MapTile m = Maps(EmLvType::ORDINARY, in.lv, 1, 5).front();
    bool found = false;
    for (EmTType t : in.types) found |= Has(m, t);
    EXPECT_TRUE(found) << m.key;
  }
}

// A jam alone (four cars in a ring, each walled at one end) is cleared only after one slide,
// whichever way it is turned or mirrored, on a lot just large enough either way round.
TEST(Generator, JamNeedsOneSlideFirst) {
  for (auto [w, h] : {std::pair{8, 7}, std::pair{7, 8}, std::pair{9, 12}})
    for (int seed = 0; seed < 8; ++seed) {
      Recipe r;
      r.width = w;
      r.height = h;
      r.cars = 0;
      r.jams = 1;
      Rng rng(seed, 0, 0);
      MapTile m = DrawLot(r, rng);
      SCOPED_TRACE(WriteMapFile({m}));
      EXPECT_TRUE(MapChecks::Pieces(m.key, m).empty());
      Grade g = GradeMap(m, {});
      ASSERT_TRUE(g.solvable);
      EXPECT_EQ(g.cars, 4);
      EXPECT_EQ(g.optimal, 5);
    }
}

// Up to level 7 every car can leave in turn; from level 8 most levels need a car moved aside
// first, and later levels more often and more than once.
TEST(Generator, ExtraFlicksRiseAlongTheCurve) {
  auto extras = [](int first, int count) {
    std::vector<int> out;
    for (const MapTile& m : Maps(EmLvType::ORDINARY, first, count, 5)) {
      Grade g = GradeMap(m, {});
      out.push_back(g.optimal - g.cars);
    }
    return out;
  };
  for (int e : extras(0, 8)) EXPECT_EQ(e, 0);
  int slides = 0;
  for (int e : extras(8, 8)) slides += e >= 1;
  EXPECT_GE(slides, 5);
  // Late levels without a trap (a trap takes the room of the jams) need more than one slide.
  int late = 0;
  for (int lv = 203; lv < 227; lv += 4) {
    ASSERT_FALSE(WantsTrap(EmLvType::ORDINARY, lv));
    late += extras(lv, 1).front();
  }
  EXPECT_GE(late, 6 * 3 / 2);
}

// From level 100 (and on every boss level) a level that wants a trap has a first flick that
// moves a car and loses the level, while a perfect game still has a flick to spare; the levels
// before keep forgiving every first flick.
TEST(Generator, TrapLevelsLoseOnOneMistakeButLeaveAFlickToSpare) {
  struct Case {
    EmLvType mode;
    int lv;
    bool trap;
  } cases[] = {{EmLvType::ORDINARY, 60, false}, {EmLvType::ORDINARY, 99, false}, {EmLvType::ORDINARY, 100, true},
               {EmLvType::ORDINARY, 101, false}, {EmLvType::ORDINARY, 240, true}, {EmLvType::BOSS, 0, true},
               {EmLvType::BOSS, 40, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(WantsTrap(c.mode, c.lv), c.trap);
    const MapTile m = GenerateLevel(c.mode, c.lv, 9).map;
    SCOPED_TRACE(m.key);
    int optimal = -1;
    const std::vector<census::FirstFlick> flicks = census::StaticFirstFlicks(m, {}, &optimal);
    ASSERT_GT(optimal, 0);
    int traps = 0;
    for (const census::FirstFlick& f : flicks) traps += f.moved && census::Loses(f, census::MovesLeftAfterFirst(m));
    EXPECT_EQ(traps > 0, c.trap);
    EXPECT_GE(m.limitStep, optimal + 1);
    EXPECT_EQ(m.starStep3, m.limitStep - optimal);
  }
}

TEST(Generator, WrittenFileReadsBackInOrder) {
  MapTile m;
  m.key = "2_3";
  m.emlvt = EmLvType::BIGCAR;
  m.lv = 3;
  m.width = 7;
  m.height = 10;
  m.limitTime = 60;
  m.limitStep = 9;
  m.starStep3 = 3;
  m.starStep2 = 1;
  m.tiles = {{EmTType::CAR3, 0, 0, 2, {}}, {EmTType::ROLE0, 40, 0, 0, {41, 43}}};
  MapTile n = m;
  n.key = "0_0";
  n.emlvt = EmLvType::ORDINARY;
  n.lv = 0;
  n.tiles.clear();
  std::string text = WriteMapFile({m, n});
  EXPECT_NE(text.find("\"rs\": {\"0\": 41, \"1\": 43}"), std::string::npos);
  EXPECT_EQ(text.rfind(" }}\n}\n"), text.size() - 6);
  MapStore store;
  ASSERT_FALSE(MapConfig::Parse(text, "gen", store));
  ASSERT_EQ(store.size(), 2u);
  const MapTile* back = store.Find("2_3");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->limitTime, 60);
  EXPECT_EQ(back->starStep2, 1);
  ASSERT_EQ(back->tiles.size(), 2u);
  EXPECT_EQ(back->tiles[1].rs, (std::vector<int32_t>{41, 43}));
  EXPECT_EQ(store.begin()->first, "2_3");
}

}  // namespace
