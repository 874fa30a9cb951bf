// The slot machine's rules: the price and paying it, the fixed first spins, the weighted draw and
// its fall-backs, the reels that show the prize, the prize recorded as it is drawn, the table check.
#include <deque>

#include "progress/rules/SlotRules.h"
#include "tests/progress/shop_fixture.h"

namespace unpark::test {
namespace {

using namespace rules;

constexpr const char* kSlot = "id,rate,gold\n0,40,100\n1,25,250\n2,5,800\n3,15,0\n4,8,0\n5,7,0\n6,0,0\n";
constexpr const char* kSlotSkins =
    "id,mode,count,quality\n1002,4,0,0\n1005,4,0,1\n2003,4,0,0\n2013,4,0,1\n3004,4,0,2\n1001,1,800,0\n";

class SlotRules : public ShopRulesTest {
 protected:
  void SetUp() override {
    ShopRulesTest::SetUp();
    Table<TSlot>(kSlot);
    Table<TSkin>(kSlotSkins);
    table = SlotPrizes::FromTables(T());
  }
  // Answers the draws in order; fails the test when it runs out.
  std::function<int(int, int)> Script(std::deque<int> v) {
    auto q = std::make_shared<std::deque<int>>(std::move(v));
    return [q](int lo, int hi) {
      EXPECT_FALSE(q->empty());
      if (q->empty()) return lo;
      int x = q->front();
      q->pop_front();
      EXPECT_GE(x, lo);
      EXPECT_LT(x, hi);
      return x;
    };
  }
  SlotPrizes table;
};

TEST_F(SlotRules, PriceIsATicketThenTheDaysFirstSpinThenFourHundred) {
  u.ticket = 3;
  u.coin = 0;
  EXPECT_TRUE(SlotPriceOf(u).ticket);
  EXPECT_TRUE(PayForSpin(u));
  EXPECT_EQ(u.ticket, 2);
  EXPECT_EQ(u.clickSlotBuyBtnTime, 0);  // a ticket spin is not the day's paid spin

  u.ticket = 0;
  u.coin = 150;
  SlotPrice p = SlotPriceOf(u);
  EXPECT_FALSE(p.ticket);
  EXPECT_EQ(p.coins, 200);
  EXPECT_TRUE(p.firstOfDay);
  EXPECT_FALSE(PayForSpin(u));  // too few: nothing changes
  EXPECT_EQ(u.coin, 150);
  EXPECT_FALSE(u.isSpendCoin);

  u.coin = 1000;
  EXPECT_TRUE(PayForSpin(u));
  EXPECT_EQ(u.coin, 800);
  EXPECT_TRUE(u.isSpendCoin);  // the wallet counted the spend for the daily task
  EXPECT_EQ(SlotPriceOf(u).coins, 400);
  EXPECT_TRUE(PayForSpin(u));
  EXPECT_EQ(u.coin, 400);
  clock->Advance(kDay);
  EXPECT_EQ(SlotPriceOf(u).coins, 200);
  EXPECT_TRUE(PayForSpin(u));
  EXPECT_EQ(u.coin, 200);
}

TEST_F(SlotRules, TheFirstTwoSpinsAreFixedAndEveryPrizeIsRecordedAtOnce) {
  u.coin = 0;
  SlotPrize first = DrawAndRecord(u, table, /*tutorialPending=*/true, Script({}));
  EXPECT_EQ(first.id, 2);
  EXPECT_EQ(first.reels, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(u.coin, 800);  // credited as it is drawn
  EXPECT_EQ(u.playSlotCount, 1);

  SlotPrize second = DrawAndRecord(u, table, false, Script({}));
  EXPECT_EQ(second.id, 3);
  EXPECT_EQ(second.skin.skinId, 1002);
  EXPECT_EQ(second.reels, (std::array<int, 3>{7, 7, 7}));
  EXPECT_TRUE(u.IsReceiveSkin(1002));  // owned before any window shows it
  EXPECT_TRUE(second.skin.kept);

  // Without the tutorial the first spin is drawn like any other.
  UserData fresh;
  fresh.playSlotCount = 0;
  std::swap(u, fresh);
  SlotPrize drawn = DrawAndRecord(u, table, false, Script({0, 3, 5, 1}));
  EXPECT_EQ(drawn.id, 0);
}

TEST_F(SlotRules, WeightedDrawAndWhatTheReelsShow) {
  u.playSlotCount = 5;
  struct Case {
    const char* what;
    std::deque<int> draws;  // weight, then the reel draws (and the skin pick)
    int id;
    std::array<int, 3> reels;
    std::array<bool, 3> twinkle;
    int skin;
  };
  const Case cases[] = {
      {"prize 0 with the coin in the middle", {0, 4, 6, 1}, 0, {4, 0, 6}, {false, true, false}, 0},
      {"prize 1 with the odd one last", {40, 5, 0}, 1, {0, 0, 5}, {true, true, false}, 0},
      {"prize 2: three coins", {65}, 2, {0, 0, 0}, {true, true, true}, 0},
      {"a rare car piece", {70, 1}, 3, {8, 8, 8}, {true, true, true}, 1005},
      {"an ordinary scenery skin", {85, 0}, 4, {3, 3, 3}, {true, true, true}, 2003},
      {"a rare exhaust piece", {99, 0}, 5, {6, 6, 6}, {true, true, true}, 3004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotPrize p = DrawAndRecord(u, table, false, Script(c.draws));
    EXPECT_EQ(p.id, c.id);
    EXPECT_EQ(p.reels, c.reels);
    EXPECT_EQ(p.twinkle, c.twinkle);
    EXPECT_EQ(p.skin.skinId, c.skin);
  }
  // Pieces are recorded as they are drawn: the rare car holds one of its three.
  EXPECT_EQ(u.GetSkinPiece(1005), 1);
  EXPECT_FALSE(u.IsReceiveSkin(1005));
  EXPECT_EQ(u.GetSkinPiece(3004), 1);
}

TEST_F(SlotRules, ASkinPrizeWithNothingLeftToWinPaysTheMiddleCoinTier) {
  u.playSlotCount = 5;
  u.AddSkin(2003);
  u.AddSkin(2013);
  u.coin = 0;
  SlotPrize p = DrawAndRecord(u, table, false, Script({85, 2, 1}));  // scenery drawn, then prize 1's reels
  EXPECT_EQ(p.id, 1);
  EXPECT_EQ(p.reels, (std::array<int, 3>{0, 2, 0}));
  EXPECT_EQ(u.coin, 250);
}

TEST_F(SlotRules, TheTableCheckRejectsWeightOnThePrizeNoSymbolShows) {
  EXPECT_TRUE(SlotTableProblems(T()).empty());
  struct Case {
    const char* csv;
    const char* problem;
  };
  const Case cases[] = {
      {"id,rate,gold\n0,40,100\n1,25,250\n2,5,800\n3,15,0\n4,8,0\n5,7,0\n6,3,0\n", "prize id 6 has rate 3"},
      {"id,rate,gold\n0,40,100\n1,-25,250\n", "prize id 1 has a negative rate"},
      {"id,rate,gold\n0,0,100\n1,0,250\n", "every rate is 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    Table<TSlot>(c.csv);
    auto problems = SlotTableProblems(T());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
}

}  // namespace
}  // namespace unpark::test
