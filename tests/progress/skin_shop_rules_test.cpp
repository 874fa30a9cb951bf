// The skin shop's rules: an entry's state, buying through the wallet, receiving after an ad,
// equipping, the lists' groups and columns, and the equipped skins that changed.
#include "progress/rules/SkinShopRules.h"
#include "tests/progress/shop_fixture.h"

namespace unpark::test {
namespace {

using namespace rules;

constexpr const char* kSkins =
    "id,mode,count,quality\n1014,1,0,0\n1001,1,300,0\n1004,1,1200,0\n1008,2,0,0\n1003,3,3,0\n1002,4,0,0\n"
    "1005,4,0,1\n2006,1,0,0\n";

class SkinShopRules : public ShopRulesTest {
 protected:
  void SetUp() override {
    ShopRulesTest::SetUp();
    Table<TSkin>(kSkins);
  }
  const TSkin& Row(int id) const { return *T().GetCsvLineData<TSkin>(id); }
};

TEST_F(SkinShopRules, BuyingEquippingAndWhatChanged) {
  auto opened = Equipped(u);
  u.coin = 300;
  EXPECT_EQ(SkinEntryOf(u, Row(1001)), SkinEntry::Coins);
  EXPECT_EQ(BuySkin(u, Row(1004)), SkinBuy::TooFewCoins);
  EXPECT_EQ(u.coin, 300);
  EXPECT_FALSE(u.IsReceiveSkin(1004));
  EXPECT_EQ(BuySkin(u, Row(1001)), SkinBuy::Bought);
  EXPECT_EQ(u.coin, 0);
  EXPECT_TRUE(u.isSpendCoin);
  EXPECT_TRUE(u.IsNewMark(1001));
  EXPECT_TRUE(TabDots(u)[1]);
  EXPECT_FALSE(TabDots(u)[2]);
  EXPECT_EQ(SkinEntryOf(u, Row(1001)), SkinEntry::Owned);
  EXPECT_EQ(BuySkin(u, Row(1001)), SkinBuy::AlreadyOwned);
  EXPECT_EQ(BuySkin(u, Row(1003)), SkinBuy::NotForCoins);

  EXPECT_TRUE(ChangedSkins(opened, u).empty());
  EXPECT_FALSE(EquipSkin(u, 1004));  // not owned
  EXPECT_TRUE(EquipSkin(u, 1001));
  EXPECT_EQ(u.skincar, 1001);
  EXPECT_FALSE(u.IsNewMark(1001));
  EXPECT_FALSE(TabDots(u)[1]);
  EXPECT_EQ(SkinEntryOf(u, Row(1001)), SkinEntry::Equipped);
  EXPECT_EQ(SkinEntryOf(u, Row(1014)), SkinEntry::Owned);  // the one worn before
  EXPECT_EQ(ChangedSkins(opened, u), (std::vector<int>{1001}));
  EXPECT_TRUE(EquipSkin(u, 1014));
  EXPECT_TRUE(ChangedSkins(opened, u).empty());  // back as it was: nothing to report
}

TEST_F(SkinShopRules, EntryStatesGroupsAndColumns) {
  u.AddNotSkin(1003);
  const std::pair<int, SkinEntry> states[] = {{1014, SkinEntry::Equipped}, {1008, SkinEntry::NotSold},
                                              {1003, SkinEntry::EarnedByAd}, {1002, SkinEntry::Lottery}};
  for (const auto& [id, want] : states) EXPECT_EQ(SkinEntryOf(u, Row(id)), want) << id;
  EXPECT_FALSE(ReceiveSkin(u, 1002));
  EXPECT_TRUE(ReceiveSkin(u, 1003));
  EXPECT_EQ(SkinEntryOf(u, Row(1003)), SkinEntry::Owned);

  auto groups = SkinGroups(T(), 1);
  std::vector<int> modes;
  for (const auto& g : groups) modes.push_back(g.mode);
  EXPECT_EQ(modes, (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(groups[1].rows.size(), 3u);
  EXPECT_EQ(SkinGroups(T(), 2).size(), 1u);  // empty groups are left out
  EXPECT_EQ(RowColumns(3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(RowColumns(2), (std::vector<int>{0, 1}));
  EXPECT_EQ(RowColumns(1), (std::vector<int>{1}));  // a lone entry in the middle
}

}  // namespace
}  // namespace unpark::test
