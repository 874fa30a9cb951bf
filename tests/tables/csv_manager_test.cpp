// The thirteen tables loaded from the fixture tree, and the lookups over them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "tables/CsvManager.h"
#include "tests/tables/tables_fixture.h"

using namespace unpark;
using unpark::test::TablesWorldTest;

namespace {

// Loads the fixture tables into a CsvManager before each test and checks its lookups. SetUp uses
// the immediate LoadFileNow, so the tests can query m at once; a load error ends the setup with
// its text. The lookups return null or an empty list when nothing matches. The last two tests use
// a manager of their own, because LoadAll reports through callbacks on a later frame.
class CsvManagerTest : public TablesWorldTest {
 protected:
  void SetUp() override {
    TablesWorldTest::SetUp();
    auto err = m.LoadFileNow();
    ASSERT_FALSE(err) << err->ToString();
  }
  CsvManager m;
};

// Levels are counted from 0 and rows from 1, so level 0 reads the row with id 1.
TEST_F(CsvManagerTest, LevelRewardsAreByLevelPlusOne) {
  ASSERT_NE(m.FindLvRewardBoss(0), nullptr);
  EXPECT_EQ(m.FindLvRewardBoss(0)->id, 1);
  EXPECT_EQ(m.FindLvRewardBoss(1)->coin, 300);
  EXPECT_EQ(m.FindLvRewardBoss(-1), nullptr);  // looks for id 0
  EXPECT_EQ(m.FindLvRewardBigcar(0)->coin, 250);
  EXPECT_EQ(m.FindLvRewardDifficulty(1)->unlockLevel, 10);
  // One more than INT32_MAX does not fit in 32 bits. The answer must be null, not a row reached by
  // a wrapped number.
  EXPECT_EQ(m.FindLvRewardDifficulty(INT32_MAX), nullptr);
}

TEST_F(CsvManagerTest, SkinsBySlotKindAndMode) {
  auto cars = m.FindModeSkinAll(1, 4);
  ASSERT_EQ(cars.size(), 2u);  // 2010 is scenery, 1014 is bought
  EXPECT_EQ(cars[0]->id, 1001);
  EXPECT_EQ(cars[1]->id, 1020);
  EXPECT_TRUE(m.FindModeSkinAll(5, 4).empty());
  auto slotSkins = m.FindSlotSkinData();
  ASSERT_EQ(slotSkins.size(), 3u);
  EXPECT_EQ(slotSkins.at(2).first, 2010);
  EXPECT_EQ(*slotSkins.Find(1020), 3);
  auto slot = m.FindSlotData();
  ASSERT_EQ(slot.size(), 3u);
  EXPECT_EQ(*slot.Find(3), (std::array<int32_t, 2>{20, 500}));
}

// The three numbers can also be given as one text joined by underscores. That text has to match
// exactly, so "01" does not find 1.
TEST_F(CsvManagerTest, HomeHouseTakesTheFirstOfEqualRows) {
  ASSERT_NE(m.FindHomeHouse(1, 1, 1), nullptr);
  EXPECT_EQ(m.FindHomeHouse(1, 1, 1)->id, 1);
  EXPECT_EQ(m.FindHomeHouse("1_1_2")->upcoin, 200);
  EXPECT_EQ(m.FindHomeHouse("1_01_2"), nullptr);  // compared as text
  EXPECT_EQ(m.FindHomeHouse(2, 1, 1), nullptr);
}

// prexp counts from the start of the level: 99 is 99 into level 1, while 100 is 0 into level 2.
// lvexp for level 1 is 101, one more than the 100 at which level 2 begins.
TEST_F(CsvManagerTest, HomeLevelFromExperience) {
  struct Case {
    int32_t exp, lv, prexp, lvexp;
  } cases[] = {
      {0, 1, 0, 101},
      {99, 1, 99, 101},
      {100, 2, 0, 151},   // maxexp of row 1 belongs to row 2
      {250, -7, -7, -7},  // past every row: outputs untouched
      {-1, -7, -7, -7},
  };
  for (const Case& c : cases) {
    // The outputs are set to -7 for each case, a value no lookup result here has, so an untouched
    // output can be told from a written one.
    int32_t lv = -7, prexp = -7, lvexp = -7;
    m.CountHomeLvexp(c.exp, lv, prexp, lvexp);
    EXPECT_EQ(lv, c.lv) << c.exp;
    EXPECT_EQ(prexp, c.prexp) << c.exp;
    EXPECT_EQ(lvexp, c.lvexp) << c.exp;
  }
}

TEST_F(CsvManagerTest, ExtraRewardTracksAreKeptApart) {
  EXPECT_EQ(m.FindExtraReward(0).size(), 2u);
  EXPECT_EQ(m.FindExtraReward(0)[1]->skin, 1020);
  EXPECT_EQ(m.FindExtraReward(1)[0]->coin, 60);
  EXPECT_EQ(m.FindExtraReward(2)[0]->coin, 70);
  // Track numbers outside 0 to 2 give an empty list, negative ones included.
  EXPECT_TRUE(m.FindExtraReward(3).empty());
  EXPECT_TRUE(m.FindExtraReward(-1).empty());
}

TEST_F(CsvManagerTest, LoadFileCompletesOnceOnALaterFrame) {
  CsvManager fresh;
  int done = 0, failed = 0;
  fresh.LoadAll([&] { ++done; }, [&](const LoadError&) { ++failed; });
  // LoadAll returns before it has finished: neither the callback nor the cached tables may show a
  // result until frames have run.
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(fresh.GetCsvFileDatas<TSkin>()->empty());
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(fresh.GetCsvFileDatas<ChristmasData>()->size(), 2u);
  // A comma inside a quoted cell stays in the record as the marker [comma].
  EXPECT_EQ(fresh.GetCsvLineData<TaskData>(1)->title, "Win 3 levels[comma] fast");
}

TEST_F(CsvManagerTest, ABadTableStopsLoadingWithOneErrorAndNoCompletion) {
  // The fixture tree with one damaged cell in the first table.
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test runs at the same time apart.
  fs::path root = fs::temp_directory_path() / ("unpark-tables-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(test::TablesFixtureRoot(), root, fs::copy_options::recursive);
  std::ofstream(root / "config/skin.csv") << "skins\nid,mode,count,quality\n1001,4,0,2\n1014,1,\"12,5\",1\n";
  Paths::SetAssetsRoot(root.string());
  CsvManager fresh;
  LogCapture log;
  int done = 0;
  std::vector<LoadError> errors;
  fresh.LoadAll([&] { ++done; }, [&](const LoadError& e) { errors.push_back(e); });
  Frames(3);
  // One bad table means no completion at all, and a single error although the other tables are
  // intact.
  EXPECT_EQ(done, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "config/skin.csv");
  EXPECT_EQ(errors[0].ToString(), "config/skin.csv:4:3: column \"count\": expected a decimal number, got \"12[comma]5\"");
  // The same text that goes to the callback is logged once as an error.
  EXPECT_EQ(log.errors, std::vector<std::string>{errors[0].ToString()});
  fs::remove_all(root);
}

}  // namespace
