#include "progress/record/UserData.h"
#include "services/AdManager.h"
#include "tests/services/services_fixture.h"

namespace unpark {
namespace {

using test::ServicesTest;

class AdManagerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    UserData::user = std::make_unique<UserData>();
  }
  void TearDown() override {
    AdManager::s_desktop = true;
    ServicesTest::TearDown();
  }
  struct Calls {
    int closed = 0, timeout = 0, offline = 0;
  };
  void Run(EmAdType type, Calls& c) {
    AdManager::Ins()->RunAd(
        type, [&] { ++c.closed; }, [&] { ++c.timeout; }, [&] { ++c.offline; });
  }
};

TEST_F(AdManagerTest, OnADesktopEveryRequestIsGrantedAtOnce) {
  UserData::user->tointerstitialtime = 0;  // would hold an interstitial back on a phone
  for (EmAdType type : {EmAdType::BANNER, EmAdType::INTERSTITIAI, EmAdType::REWARD}) {
    SCOPED_TRACE(static_cast<int>(type));
    Calls c;
    Run(type, c);
    EXPECT_EQ(c.closed, 1);  // synchronously, before RunAd returns
    EXPECT_EQ(c.timeout, 0);
    EXPECT_EQ(c.offline, 0);
  }
  AdManager::Ins()->RunAd(EmAdType::REWARD);  // every callback may be absent
}

TEST_F(AdManagerTest, OnAPhoneWithNoBackendOnlyARewardedPressIsAnswered) {
  AdManager::s_desktop = false;
  UserData::user->tointerstitialtime = 60;
  for (EmAdType type : {EmAdType::BANNER, EmAdType::INTERSTITIAI, EmAdType::REWARD}) {
    Calls c;
    Run(type, c);
    Frames(10);
    EXPECT_EQ(c.closed + c.offline, 0);
    // The rewarded press says the ad cannot be had instead of doing nothing.
    EXPECT_EQ(c.timeout, type == EmAdType::REWARD ? 1 : 0);
  }
}

TEST_F(AdManagerTest, AdsAreSetUpASecondAfterStartOnlyForAPlayerWhoHasProgressed) {
  struct Case {
    EmLvType mode;
    int lv;
    bool setUp;
  };
  const Case cases[] = {{EmLvType::ORDINARY, 0, false}, {EmLvType::ORDINARY, 1, true}, {EmLvType::BOSS, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lv);
    NewWorld();  // the record belongs to the World, so the new one starts without it
    UserData::user = std::make_unique<UserData>();
    UserData::user->emlvt = c.mode;
    UserData::user->lv = c.lv;
    AdManager::Ins()->Init();
    Frames(55);
    EXPECT_FALSE(AdManager::Ins()->bInitAd);
    Frames(10);
    EXPECT_EQ(AdManager::Ins()->bInitAd, c.setUp);
  }
}

}  // namespace
}  // namespace unpark
