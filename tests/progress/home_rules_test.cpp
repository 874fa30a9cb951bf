// The home city's rules: building and upgrading through the wallet (the last level by ad), a house
// paying only once its hour is over whatever the clock does, and collect-all paying what it shows.
#include "progress/rules/HomeRules.h"
#include "tests/progress/shop_fixture.h"

namespace unpark::test {
namespace {

using namespace rules;

constexpr const char* kHouses =
    "id,homeId,no,lv,upcoin,upad,exp,putcoin\n"
    "1,1,1,1,200,0,10,10\n2,1,1,2,400,0,20,20\n3,1,1,3,700,0,30,30\n4,1,1,4,0,1,40,40\n"
    "5,2,1,1,100,0,10,20\n";
constexpr const char* kLevels = "id,minexp,maxexp,lv,unhomeId\n1,0,100,1,1\n2,100,200,2,0\n3,200,350,3,2\n";

class HomeRules : public ShopRulesTest {
 protected:
  void SetUp() override {
    ShopRulesTest::SetUp();
    Table<THomeHouse>(kHouses);
    Table<THomeUplv>(kLevels);
  }
};

TEST_F(HomeRules, AHousePaysOnceAnHourAfterItIsBuiltWhateverTheClockDoes) {
  u.coin = 500;
  ASSERT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::Built);
  EXPECT_EQ(u.coin, 300);
  EXPECT_EQ(u.homeExps, 10);
  EXPECT_TRUE(u.isSpendCoin);

  struct Step {
    const char* what;
    int64_t advance;
    int pays;
    float fill;
  };
  const Step steps[] = {
      {"just built: not ready", 0, 0, 0.0f},
      {"half an hour on", kHour / 2, 0, 0.5f},
      {"the hour is over", kHour / 2, 10, 1.0f},
      {"again at once", 0, 0, 0.0f},
      // Its next hour now lies more than an hour ahead: started afresh from now, unpaid.
      {"clock turned back two hours", -2 * kHour, 0, 0.0f},
      {"half an hour after that", kHour / 2, 0, 0.5f},
      {"an hour after it", kHour / 2, 10, 1.0f},
      {"again at once", 0, 0, 0.0f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clock->Advance(s.advance);
    EXPECT_NEAR(BadgeFill(u, 1, 1, Now()), s.fill, 1e-4);
    int before = u.coin;
    Collect c = CollectHouse(u, T(), 1, 1, Now());
    EXPECT_EQ(c.coins, s.pays);
    EXPECT_EQ(u.coin - before, s.pays);
  }
  EXPECT_TRUE(u.isGetHomeCoin);
}

TEST_F(HomeRules, UpgradesKeepTheHourAndTheLastLevelIsPaidByAnAd) {
  u.coin = 100;
  EXPECT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::TooFewCoins);
  EXPECT_EQ(u.coin, 100);
  EXPECT_EQ(HouseLevel(u, 1, 1), 0);
  EXPECT_EQ(u.homeExps, 0);

  u.coin = 5000;
  ASSERT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::Built);
  int64_t hour = u.FindHouse(1, 1)->puttime;
  clock->Advance(kHour / 2);
  ASSERT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::Built);
  ASSERT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::Built);
  EXPECT_EQ(u.FindHouse(1, 1)->puttime, hour);  // still ready at the same moment
  EXPECT_EQ(u.coin, 5000 - 200 - 400 - 700);
  BuildPay pay = BuildPay::Coins;
  EXPECT_EQ(NextPay(u, T(), 1, 1, &pay), BuildResult::Built);
  EXPECT_EQ(pay, BuildPay::Ad);
  EXPECT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::WrongPay);
  EXPECT_EQ(Build(u, T(), 1, 1, BuildPay::Ad), BuildResult::Built);
  EXPECT_EQ(u.coin, 5000 - 1300);
  EXPECT_EQ(u.homeExps, 100);
  EXPECT_EQ(Build(u, T(), 1, 1, BuildPay::Ad), BuildResult::AtMax);
  clock->Set(hour);
  EXPECT_EQ(CollectHouse(u, T(), 1, 1, Now()).coins, 40);  // the new level's coins
  EXPECT_EQ(Build(u, T(), 1, 2, BuildPay::Coins), BuildResult::NoRow);  // no row: nothing built
}

TEST_F(HomeRules, CollectAllPaysTheReadyHousesOfEveryCityOnceAndCountsNoFutureOne) {
  u.coin = 1000;
  ASSERT_EQ(Build(u, T(), 1, 1, BuildPay::Coins), BuildResult::Built);
  ASSERT_EQ(Build(u, T(), 2, 1, BuildPay::Coins), BuildResult::Built);
  EXPECT_EQ(CountAll(u, T(), Now()).coins, 0);
  clock->Advance(kHour);
  CollectAll shown = CountAll(u, T(), Now());
  EXPECT_EQ(shown.coins, 30);
  EXPECT_EQ(shown.count, 4);  // the larger of count + level and level + 2, house by house
  int before = u.coin;
  EXPECT_EQ(CollectAllHouses(u, T(), Now()).coins, 30);
  EXPECT_EQ(u.coin, before + 30);
  EXPECT_EQ(CollectAllHouses(u, T(), Now()).coins, 0);  // a second reward pays nothing
  EXPECT_EQ(CollectHouse(u, T(), 1, 1, Now()).coins, 0);
  clock->Advance(kHour);
  EXPECT_EQ(CountAll(u, T(), Now()).coins, 30);

  u.FindHouse(2, 1)->puttime = Now() + 2 * kHour;  // the clock went back
  EXPECT_EQ(CountAll(u, T(), Now()).coins, 10);
  EXPECT_EQ(ResetFutureTimes(u, Now()), 1);
  EXPECT_EQ(u.FindHouse(2, 1)->puttime, Now() + kHour);
}

TEST_F(HomeRules, ACityIsChosenOnlyOnceItsLevelIsReached) {
  auto cities = Cities(T());
  ASSERT_EQ(cities.size(), 2u);
  EXPECT_EQ(cities[1].homeId, 2);
  EXPECT_EQ(cities[1].level, 3);
  EXPECT_FALSE(SelectCity(u, T(), 2));
  EXPECT_EQ(u.homeId, 1);
  u.homeExps = 200;
  EXPECT_TRUE(SelectCity(u, T(), 2));
  EXPECT_EQ(u.homeId, 2);
  EXPECT_FALSE(SelectCity(u, T(), 9));
}

}  // namespace
}  // namespace unpark::test
