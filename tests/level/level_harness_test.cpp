// The headless level harness: it builds the map it is handed, never the map store's, and a swipe
// through it gives the same run `unpark-tool sim` reports for the same script and seed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BuildInfo.h"
#include "board/LevelHarness.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"

namespace unpark::test {
namespace {

const std::string kSimMaps = std::string(UNPARK_SOURCE_ASSETS) + "/../tests/level/data/sim_maps.json";

MapTile SimMap(const std::string& key) {
  std::ifstream in(kSimMaps);
  std::stringstream text;
  text << in.rdbuf();
  MapStore maps;
  auto err = MapConfig::Parse(text.str(), kSimMaps, maps);
  EXPECT_FALSE(err) << err->ToString();
  const MapTile* m = maps.Find(key);
  EXPECT_TRUE(m) << key;
  return m ? *m : MapTile{};
}

class LevelHarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
    saved_ = MapConfig::Ins().mapTiles;
  }
  void TearDown() override { MapConfig::Ins().mapTiles = saved_; }

 private:
  MapStore saved_;
};

TEST_F(LevelHarnessTest, BuildsTheMapItIsHandedAndLeavesTheMapStoreAlone) {
  // The store holds another lot under the same key and level: a board that read the store would
  // come out 9 wide and empty.
  MapTile other;
  other.key = "0_0";
  other.width = 9;
  other.height = 9;
  MapStore& store = MapConfig::Ins().mapTiles;
  store.clear();
  store.Put(other.key, other);
  {
    LevelHarness h(SimMap("0_0"), {.seed = 7});
    h.Settle();
    ASSERT_TRUE(h.game());
    EXPECT_EQ(h.game()->lvwidth, 6);
    EXPECT_EQ(h.game()->mCars.size(), 1u);
    EXPECT_TRUE(h.TouchFree());
    EXPECT_GT(h.frames(), 0);
    ASSERT_EQ(store.size(), 1u);
    EXPECT_EQ(store.Find("0_0")->width, 9);
  }
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store.Find("0_0")->width, 9);
  EXPECT_TRUE(store.Find("0_0")->tiles.empty());
}

// `unpark-tool sim tests/level/data/sim_maps.json KEY --seed 7` with the car of record 0 swiped up
// on frame 60, run until the result shows or for `frames` frames.
struct SimCase {
  const char* key;
  int64_t frames;
  const char* report;
};

const SimCase kSimCases[] = {
    {"0_0", 36000,
     R"({"frames":265,"result":{"win":true,"loseType":-1,"stars":1,"delay":0.0,"calledAt":264,"shownAt":264},)"
     R"("remainStep":-1,"remainTime":0.0,"pieces":[{"tile":0,"type":2,"oid":49,"alive":false,"emms":5,"idx":13,)"
     R"("pos":[-4.5,35.167],"heading":0.0}]})"},
    {"0_1", 300,
     R"({"frames":300,"result":null,"remainStep":-1,"remainTime":0.0,"pieces":[{"tile":0,"type":2,"oid":49,)"
     R"("alive":true,"emms":0,"idx":25,"pos":[-1.0,0.5],"heading":0.0},{"tile":1,"type":6,"oid":50,"alive":true,)"
     R"("idx":7,"pos":[-1.5,2.5],"heading":0.0}]})"},
};

TEST_F(LevelHarnessTest, ASwipeRunsAsSimRunsIt) {
  for (const SimCase& c : kSimCases) {
    SCOPED_TRACE(c.key);
    LevelHarness h(SimMap(c.key), {.seed = 7});
    h.Frames(60);
    ASSERT_TRUE(h.Swipe(0, "up"));
    while (h.frames() < c.frames && !h.ResultShown()) h.Frame();
    EXPECT_EQ(h.Report().dump(), c.report);
    EXPECT_FALSE(h.Swipe(0, "sideways"));
  }
}

}  // namespace
}  // namespace unpark::test
