/*
 * Checks the record queries that depend on loaded tables, and TablesRecordRules, which answers
 * questions about maps, homes and skins from the same tables. Each test builds rows, stores them
 * in the CsvManager or MapConfig singleton and then asks the record or the rules. These singletons
 * outlive a test, so the fixture empties them before and after each one.
 */
#include <gtest/gtest.h>

#include "progress/record/TablesRecordRules.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"

namespace unpark {
namespace {

// Sets only the id; the test fills the columns it needs and must put the row under its key itself.
template <typename T>
std::shared_ptr<T> Row(int32_t id) {
  auto r = std::make_shared<T>();
  r->id = id;
  return r;
}

class UserDataTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    CsvManager::Ins().csvDatas.clear();
    MapConfig::Ins().mapTiles.clear();
  }
  static std::shared_ptr<TSkin> Skin(int32_t id, int32_t mode, float count) {
    auto s = Row<TSkin>(id);
    s->mode = mode;
    s->count = count;
    return s;
  }
};

// Rows 1030 to 1033 each fail for one reason, and an earned skin counts as held even before it is
// received. That leaves 1034, and null once 1035 is held too.
TEST_F(UserDataTablesTest, SkinBarWorksTowardsTheFirstBarSkinNotYetHeld) {
  CsvTable<TSkin> skins;
  skins.Put(1030, Skin(1030, 1, 5));  // bought with coins
  skins.Put(1031, Skin(1031, 3, 0));  // no bar length
  skins.Put(1032, Skin(1032, 3, 4));  // owned below
  skins.Put(1033, Skin(1033, 3, 4));  // earned, not received
  skins.Put(1034, Skin(1034, 3, 4));
  skins.Put(1035, Skin(1035, 3, 4));
  CsvManager::Ins().Store(std::move(skins));
  UserData u;
  u.AddSkin(1032);
  u.AddNotSkin(1033);
  ASSERT_NE(u.GetCurBarTolvSkin(), nullptr);
  EXPECT_EQ(u.GetCurBarTolvSkin()->id, 1034);
  u.AddSkin(1034);
  u.AddSkin(1035);
  EXPECT_EQ(u.GetCurBarTolvSkin(), nullptr);
}

// The search covers 30 keys including the start: from 11 it reaches 40, from 10 only 39. It never
// looks back, so 41 finds nothing.
TEST_F(UserDataTablesTest, CoinBarLooksThirtyKeysAhead) {
  CsvTable<TOrdinaryLv> rows;
  auto r = Row<TOrdinaryLv>(40);
  r->coin = 25;
  rows.Put(40, r);
  CsvManager::Ins().Store(std::move(rows));
  UserData u;
  for (auto [id, found] : {std::pair{40, true}, {11, true}, {10, false}, {41, false}}) {
    SCOPED_TRACE(id);
    u.resultCoinId = id;
    EXPECT_EQ(u.GetCurBarTolvCoin() != nullptr, found);
    EXPECT_EQ(u.GetCurLvCoin(), found ? 25 : 0);
  }
  // Looking ahead from the largest int32 must end in null and not wrap around.
  u.resultCoinId = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(u.GetCurBarTolvCoin(), nullptr);
}

// Levels count from 0 and reward rows from 1, so level 2 reads row 3. A missing row or table pays
// 0.
TEST_F(UserDataTablesTest, LevelCoinsComeFromTheModesRewardRow) {
  CsvTable<TBossLv> boss;
  auto b = Row<TBossLv>(3);  // level 2
  b->coin = 300;
  boss.Put(3, b);
  CsvManager::Ins().Store(std::move(boss));
  UserData u;
  u.emlvt = EmLvType::BOSS;
  u.lv = 2;
  EXPECT_EQ(u.GetCurLvCoin(), 300);
  u.lv = 3;
  EXPECT_EQ(u.GetCurLvCoin(), 0);
  u.emlvt = EmLvType::BIGCAR;
  u.lv = 2;
  EXPECT_EQ(u.GetCurLvCoin(), 0);
}

TEST_F(UserDataTablesTest, HomeLevelFromExperience) {
  CsvTable<THomeUplv> levels;
  auto l = Row<THomeUplv>(1);
  l->minexp = 10;
  l->maxexp = 50;
  l->lv = 2;
  levels.Put(1, l);
  CsvManager::Ins().Store(std::move(levels));
  UserData u;
  u.homeExps = 15;
  // The -1 values show that the call really writes its outputs. For 15 experience in the row 10 to
  // 50, prexp is 15 - 10 = 5 and lvexp is 50 - 10 + 1 = 41.
  int32_t lv = -1, prexp = -1, lvexp = -1;
  u.GetHomeLvexp(lv, prexp, lvexp);
  EXPECT_EQ(lv, 2);
  EXPECT_EQ(prexp, 5);
  EXPECT_EQ(lvexp, 41);
  u.homeExps = 60;
  u.GetHomeLvexp(lv, prexp, lvexp);
  EXPECT_EQ(lv, 0);
}

// Before loading, -1 and true mean unknown, so no stored value is set back for lack of tables. The
// same rules object answers differently afterwards, so it must read the tables on each call.
TEST_F(UserDataTablesTest, TableRulesKnowNothingUntilLoaded) {
  TablesRecordRules rules;
  EXPECT_EQ(rules.MapCount(EmLvType::BOSS), -1);
  EXPECT_TRUE(rules.HomeExists(99));
  EXPECT_TRUE(rules.SkinExists(1999));

  MapTile m;
  m.emlvt = EmLvType::BOSS;
  MapConfig::Ins().mapTiles.Put("3_0", m);
  CsvTable<THomeHouse> houses;
  auto h = Row<THomeHouse>(1);
  // Key 1 with homeId 2 proves that homes are found by the column and not by the row key.
  h->homeId = 2;
  houses.Put(1, h);
  CsvManager::Ins().Store(std::move(houses));
  CsvTable<TSkin> skins;
  skins.Put(1014, Skin(1014, 2, 0));
  CsvManager::Ins().Store(std::move(skins));
  EXPECT_EQ(rules.MapCount(EmLvType::BOSS), 1);
  EXPECT_EQ(rules.MapCount(EmLvType::ORDINARY), 0);
  EXPECT_TRUE(rules.HomeExists(2));
  EXPECT_FALSE(rules.HomeExists(1));
  EXPECT_TRUE(rules.SkinExists(1014));
  EXPECT_FALSE(rules.SkinExists(1999));
}

}  // namespace
}  // namespace unpark
