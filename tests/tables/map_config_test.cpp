// The level-map file: keys, order, lookups, and bad members named by their path.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tables/MapConfig.h"
#include "tests/tables/tables_fixture.h"

using namespace unpark;

namespace {

// One member of the levels object without the outer braces, so callers join several with commas.
// The "key" field is the name with a k in front, which tells it apart from the stored name.
// `tiles` goes in as raw JSON, so a test can pass a value of the wrong type.
std::string Level(const std::string& name, const std::string& tiles = "{}") {
  return "\"" + name + "\": {\"key\": \"k" + name +
         "\", \"width\": 6, \"height\": 8, \"bossToLv\": 0, \"limitTime\": 0, \"limitStep\": 20, "
         "\"starStep3\": 10, \"starStep2\": 5, \"starStep1\": 1, \"tiles\": " + tiles + "}";
}

MapConfig Parsed(const std::string& members) {
  MapConfig m;
  auto err = MapConfig::Parse("{" + members + "}", "maps.json", m.mapTiles);
  // The message is evaluated only when the expectation fails, so an empty err is not dereferenced.
  EXPECT_FALSE(err) << err->ToString();
  return m;
}

TEST(MapConfig, LookupsUseTheLevelKeyBuiltFromModeAndNumber) {
  MapConfig m = Parsed(Level("0_0") + "," + Level("0_007") + "," + Level("3_12") + "," + Level("1_2") + "," +
                       Level("2_5_x") + "," + Level("7_4"));
  // A lookup needs the exact name MODE_NUMBER: ordinary 7 asks for 0_7 and misses 0_007, big car 5
  // asks for 2_5 and misses 2_5_x, boss 4 asks for 3_4 and misses 7_4.
  struct Case {
    EmLvType mode;
    int32_t idx;
    const char* found;  // stored name, or null
  } cases[] = {
      {EmLvType::ORDINARY, 0, "0_0"},   {EmLvType::ORDINARY, 7, nullptr}, {EmLvType::BOSS, 12, "3_12"},
      {EmLvType::DIFFICULTY, 2, "1_2"}, {EmLvType::BIGCAR, 5, nullptr},   {EmLvType::BOSS, 4, nullptr},
  };
  for (const Case& c : cases) {
    const MapTile* t = m.FindMapWithTypeIdx(c.mode, c.idx);
    if (!c.found) {
      EXPECT_EQ(t, nullptr) << static_cast<int>(c.mode) << "_" << c.idx;
    } else {
      ASSERT_NE(t, nullptr) << c.found;
      EXPECT_EQ(t->key, std::string("k") + c.found);
    }
  }
  // Mode and number come from the stored name: 0_007 is level 7, 2_5_x level 5, 7_4 a boss.
  const MapTile* padded = m.FindMapWithKey("0_007");
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->lv, 7);
  EXPECT_EQ(m.FindMapWithKey("2_5_x")->emlvt, EmLvType::BIGCAR);
  EXPECT_EQ(m.FindMapWithKey("2_5_x")->lv, 5);
  EXPECT_EQ(m.FindMapWithKey("7_4")->emlvt, EmLvType::BOSS);
  // Listing goes by the parsed mode, so 7_4, which the boss lookup above missed, counts here
  // beside 3_12.
  EXPECT_EQ(m.FindAllMapTiles(EmLvType::BOSS).size(), 2u);
  EXPECT_EQ(m.FindAllMapTiles(EmLvType::ORDINARY).size(), 2u);
}

TEST(MapConfig, KeepsFileOrderAndSkipsEmptyNames) {
  // The unnamed level has none of the required fields, so parsing succeeds only if it is skipped
  // before they are checked.
  std::string members = "\"\": {}";
  // Numbers run from 29 down to 0. Sorting by number or by text would put 1_0 first, so a front of
  // 29 shows the file's order was kept.
  for (int i = 29; i >= 0; --i) members += "," + Level("1_" + std::to_string(i));
  MapConfig m = Parsed(members);
  auto all = m.FindAllMapTiles(EmLvType::DIFFICULTY);
  ASSERT_EQ(all.size(), 30u);
  EXPECT_EQ(m.mapTiles.size(), 30u);
  EXPECT_EQ(all.front()->lv, 29);
  EXPECT_EQ(all.back()->lv, 0);
}

TEST(MapConfig, PiecesAndRoutesKeepMemberOrder) {
  // Piece 5 stands before piece 1 and route member 1 before 0, so a container that sorts its keys
  // would swap both. The route keeps the values in member order, 12 then 13, and drops the names.
  MapConfig m = Parsed(Level("0_0",
                             R"({"5": {"t": 2, "i": 13, "a": 90, "c": 1, "rs": {}},
                                 "1": {"t": 15, "i": 40, "a": 0, "c": 0, "rs": {"1": 12, "0": 13}}})"));
  const MapTile* t = m.FindMapWithKey("0_0");
  ASSERT_EQ(t->tiles.size(), 2u);
  EXPECT_EQ(t->tiles[0].emtt, EmTType::CAR1);
  EXPECT_EQ(t->tiles[0].angle, 90);
  EXPECT_TRUE(t->tiles[0].rs.empty());
  EXPECT_EQ(t->tiles[1].rs, (std::vector<int32_t>{12, 13}));
}

TEST(MapConfig, CurrentLevelComesFromTheSourceDefaultingToTheFirst) {
  MapConfig m = Parsed(Level("0_0") + "," + Level("2_1"));
  // No source is set yet, so the first level in the file answers.
  ASSERT_NE(m.GetCurMapTile(), nullptr);
  EXPECT_EQ(m.GetCurMapTile()->key, "k0_0");
  m.SetCurLevelSource([] { return std::pair{EmLvType::BIGCAR, 1}; });
  EXPECT_EQ(m.GetCurMapTile()->key, "k2_1");
  // A mode and number passed in take the place of the source. 2_2 is not in the file, and the
  // answer is null rather than the first level.
  EXPECT_EQ(m.GetCurMapTile(EmLvType::BIGCAR, 2), nullptr);
}

TEST(MapConfig, BadMembersAreNamedByTheirPath) {
  const std::string okTile = R"({"t": 1, "i": 0, "a": 0, "c": 1, "rs": {}})";
  // The path joins member names with dots, from the level down to the value at fault. An integer
  // can still fail: 3000000000 is above 2147483647. Text that is not JSON is placed by line and
  // column instead: the stray comma is the eleventh character of the second line, hence 2:11.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"{" + Level("0_3", R"({"7": {"t": "2", "i": 0, "a": 0, "c": 1, "rs": {}}})") + "}",
       "maps.json: member 0_3.tiles.7.t: expected an integer, got a string"},
      {"{" + Level("0_3", R"({"7": {"t": 1, "i": 0, "a": 0, "rs": {}}})") + "}",
       "maps.json: member 0_3.tiles.7.c: missing (expected an integer)"},
      {"{" + Level("0_3", R"({"7": {"t": 1, "i": 0, "a": 1.5, "c": 1, "rs": {}}})") + "}",
       "maps.json: member 0_3.tiles.7.a: expected an integer, got a decimal number"},
      {"{" + Level("0_3", R"({"7": {"t": 1, "i": 0, "a": 0, "c": 1, "rs": {"0": 3000000000}}})") + "}",
       "maps.json: member 0_3.tiles.7.rs.0: expected a 32-bit integer, got 3000000000"},
      {"{" + Level("0_3", R"({"2": {"t": 15, "i": 0, "a": 0, "c": 1, "rs": {}}})") + "}",
       "maps.json: member 0_3.tiles.2.rs: a pedestrian (t 15) needs at least one route cell"},
      {"{" + Level("0_3", "[]") + "}", "maps.json: member 0_3.tiles: expected an object of pieces, got an array"},
      {"{" + Level("03", "{\"0\": " + okTile + "}") + "}",
       "maps.json: member 03: a level name is MODE_LEVEL (such as 0_7)"},
      {"{" + Level("0_x") + "}",
       "maps.json: member 0_x: a level name is MODE_LEVEL (such as 0_7); \"x\" is not a level number"},
      {R"({"0_1": {"key": "a", "width": 6}})", "maps.json: member 0_1.height: missing (expected an integer)"},
      {R"({"0_1": 5})", "maps.json: member 0_1: expected an object, got an integer out of range"},
      {"[1]", "maps.json: expected one object of levels, got an array"},
      {"{\n  \"0_0\": {,}\n}", "maps.json:2:11: not valid JSON: syntax error while parsing object key - "
                              "unexpected ','; expected string literal"},
  };
  for (const Case& c : cases) {
    MapStore store;
    auto err = MapConfig::Parse(c.text, "maps.json", store);
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err->ToString(), c.error);
    // A refused file leaves nothing half-read in the store.
    EXPECT_TRUE(store.empty());
  }
}

// Every loader refuses a map the board cannot build, naming the file, the level and the rule;
// validate reads the same file format-only and reports the rule itself.
TEST(MapConfig, AMapThatCannotBeBuiltIsRefusedWhereItIsLoaded) {
  // Width and height are text spliced in unchanged, so a size of any sign or magnitude reaches the
  // parser as written.
  auto lot = [](const std::string& w, const std::string& h, const std::string& tiles = "{}") {
    return "{\"0_0\": {\"key\": \"k\", \"width\": " + w + ", \"height\": " + h +
           ", \"bossToLv\": 0, \"limitTime\": 0, \"limitStep\": 20, \"starStep3\": 10, \"starStep2\": 5, "
           "\"starStep1\": 1, \"tiles\": " + tiles + "}}";
  };
  auto piece = [](int t, int i, int a) {
    return "{\"0\": {\"t\": " + std::to_string(t) + ", \"i\": " + std::to_string(i) + ", \"a\": " +
           std::to_string(a) + ", \"c\": 1, \"rs\": {}}}";
  };
  struct Case {
    std::string text;
    const char* error;  // null: accepted
  };
  // Sizes sit on both sides of the limits: 2 and 41 are refused, 3 and 40 accepted. A 6 x 8 lot
  // has cells 0 to 47, so 48 is the first past the end. The area of 2000000000 x 2000000000 does
  // not fit in 32 bits, so the sides must be judged before anything is sized from them.
  const Case cases[] = {
      {lot("0", "8"), "maps.json: member 0_0: lot size 0 x 8 is outside 3 to 40 cells a side"},
      {lot("6", "0"), "maps.json: member 0_0: lot size 6 x 0 is outside 3 to 40 cells a side"},
      {lot("-6", "8"), "maps.json: member 0_0: lot size -6 x 8 is outside 3 to 40 cells a side"},
      {lot("2", "8"), "maps.json: member 0_0: lot size 2 x 8 is outside 3 to 40 cells a side"},
      {lot("41", "8"), "maps.json: member 0_0: lot size 41 x 8 is outside 3 to 40 cells a side"},
      {lot("100000", "8"), "maps.json: member 0_0: lot size 100000 x 8 is outside 3 to 40 cells a side"},
      {lot("2000000000", "2000000000"),
       "maps.json: member 0_0: lot size 2000000000 x 2000000000 is outside 3 to 40 cells a side"},
      {lot("6", "8", piece(2, 48, 0)),
       "maps.json: member 0_0: piece 0 (CAR1 at cell 48): anchor cell outside the 6 x 8 lot"},
      {lot("6", "8", piece(2, -1, 0)),
       "maps.json: member 0_0: piece 0 (CAR1 at cell -1): anchor cell outside the 6 x 8 lot"},
      {lot("6", "8", piece(2, 0, 45)),
       "maps.json: member 0_0: piece 0 (CAR1 at cell 0): angle 45 is not a multiple of 90"},
      {lot("6", "8", piece(99, 0, 0)), "maps.json: member 0_0: piece 0 (UNKNOWN at cell 0): unknown piece type 99"},
      {lot("3", "3"), nullptr},
      {lot("40", "40", piece(2, 0, 0)), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MapStore store;
    auto err = MapConfig::Parse(c.text, "maps.json", store);
    if (!c.error) {
      EXPECT_FALSE(err) << err->ToString();
      continue;
    }
    ASSERT_TRUE(err);
    EXPECT_EQ(err->ToString(), c.error);
    EXPECT_TRUE(store.empty());
    // The same text passes when only the format is checked. The store was empty after the refusal,
    // so a size of 1 means this call added the level.
    EXPECT_FALSE(MapConfig::Parse(c.text, "maps.json", store, MapConfig::MapRules::FormatOnly));
    EXPECT_EQ(store.size(), 1u);
  }
}

class MapLoadTest : public test::TablesWorldTest {};

TEST_F(MapLoadTest, LoadFillsTheStoreOnALaterFrameThenCallsBack) {
  MapConfig m;
  int done = 0;
  m.Load([&] { ++done; }, [](const LoadError& e) { FAIL() << e.ToString(); });
  // Load has returned without calling back; the callback runs inside Frames.
  EXPECT_EQ(done, 0);
  Frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(m.mapTiles.size(), 5u);
  EXPECT_NE(m.FindMapWithKey("3_0"), nullptr);
}

TEST_F(MapLoadTest, ABadMapStopsWithOneErrorAndNoCallback) {
  // Replaces the root the fixture set. TearDown puts back the one saved before that, so later
  // tests do not read the broken tree.
  Paths::SetAssetsRoot(test::SourceDir() + "/tests/tables/data/broken");
  MapConfig m;
  LogCapture log;
  int done = 0;
  std::vector<std::string> errors;
  m.Load([&] { ++done; }, [&](const LoadError& e) { errors.push_back(e.ToString()); });
  Frames(2);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(errors, std::vector<std::string>{"config/mapJson.json: member 0_3.tiles.7.t: expected an integer, got a string"});
  // The log holds the same single line the error callback got, so the failure is neither lost nor
  // logged twice.
  EXPECT_EQ(log.errors, errors);
}

}  // namespace
