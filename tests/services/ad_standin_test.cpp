// AdManager over the stand-in mediation service: pacing, the waiting lock, time-outs, retries,
// revenue totals, and the mends (a reward only for a rewarded show, one request at a time, no
// ads without consent).
#include "framework/UIBase.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsConsentGate.h"
#include "tests/services/standin_fixture.h"

namespace unpark {
namespace {

class AdsTest : public test::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    NewRecord();
  }
  void NewRecord() {
    UserData::user = std::make_unique<UserData>();
    UserData::user->lv = 5;
    UserData::user->ordinarylv = 5;
  }
  // For tests that loop over cases: the record is made again after Fresh(), so the clock and
  // revenue total of one case do not leak into the next.
  void NextCase() {
    Fresh();
    NewRecord();
  }
  // The stand-ins with `script`, ads set up and their first loads done.
  void Ready(const std::string& script = "{}") {
    // The script has to be in place before the set-up calls, since the first loads already use up
    // its answers. A list such as "load" is taken one entry per call.
    Install(script);
    AnalyticsManager::Ins()->Init();
    AdManager::Ins()->InitAd();
    Seconds(2);
    // ASSERT_TRUE needs a function returning void, and a failure here leaves Ready(), not the test
    // that called it.
    ASSERT_TRUE(AdManager::Ins()->ad && AdManager::Ins()->ad->CanServe());
  }
  // How often each callback of RunAd ran. paid counts the first one, which also runs when an
  // interstitial closes, not just for a reward.
  struct Got {
    int paid = 0, timeout = 0, offline = 0;
  };
  void Run(EmAdType type, Got& c) {
    AdManager::Ins()->RunAd(
        type, [&] { ++c.paid; }, [&] { ++c.timeout; }, [&] { ++c.offline; });
  }
  // A reference into the current record, so fetch it again after NewRecord() instead of holding on
  // to it.
  float& Clock() { return UserData::user->tointerstitialtime; }
  bool Locked() { return UIBase::Ins()->touchLocks().count(AdManager::kAdLock) > 0; }
};

TEST_F(AdsTest, InterstitialsWaitFortyCountedSecondsAndResetTheClock) {
  Ready();
  Got c;
  // Half a second short of forty. The request is dropped, not queued: paid is 1 at the end, from
  // the second request alone.
  Clock() = 39.5f;
  Run(EmAdType::INTERSTITIAI, c);
  Seconds(2);
  EXPECT_EQ(AdCalls("Show", "interstitial"), 0u);
  Clock() = 40;
  Run(EmAdType::INTERSTITIAI, c);
  EXPECT_EQ(AdCalls("Show", "interstitial"), 1u);
  Seconds(1.5);
  EXPECT_EQ(c.paid, 1);  // an interstitial's funCl runs when it closes
  EXPECT_EQ(Clock(), 0);
  EXPECT_EQ(c.timeout + c.offline, 0);
}

TEST_F(AdsTest, AReadyRewardedAdLocksForOneSecondAndPaysOnlyForTheReward) {
  struct Case {
    const char* show;
    int paid, timeout;
  };
  // Earning the reward pays; dismissing the ad calls nothing back; a show that fails counts as a
  // time-out.
  const Case cases[] = {{R"({"reward": 2})", 1, 0}, {R"({"dismiss": 2})", 0, 0}, {R"("fail")", 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.show);
    NextCase();
    Ready(std::string(R"({"ads": {"rewarded": {"show": [)") + k.show + "]}}}");
    Got c;
    Run(EmAdType::REWARD, c);
    EXPECT_EQ(AdCalls("Show", "rewarded"), 1u);
    Frames(2);
    // A failed show gives the lock back at once instead of holding it for the second.
    EXPECT_EQ(Locked(), std::string(k.show) != R"("fail")");
    // 2 + 55 = 57 frames is just under a second at 60 frames a second, and the 5 after that pass
    // it. The lock goes by time, not by the ad closing: the scripted reward comes only at 2
    // seconds.
    Frames(55);
    if (k.timeout == 0) {
      EXPECT_TRUE(Locked());
    }
    Frames(5);
    EXPECT_FALSE(Locked());
    Seconds(2);
    EXPECT_EQ(c.paid, k.paid);
    EXPECT_EQ(c.timeout, k.timeout);
    EXPECT_FALSE(AdManager::Ins()->Busy());
    // The interstitial clock is set after a dismissed ad as well as after a rewarded one.
    if (k.timeout == 0) {
      EXPECT_EQ(Clock(), AdManager::kClockAfterRewarded);
    }
  }
}

TEST_F(AdsTest, ARewardedWaitShowsALateFillOrTimesOutAtSixSeconds) {
  struct Case {
    const char* secondLoad;
    int paid, timeout;
    size_t shows;
  };
  // The first load (at set-up) never fills; the request's own load answers as the case says.
  const Case cases[] = {{R"({"fill": 3})", 1, 0, 1}, {R"("never")", 0, 1, 0}, {R"({"fill": 8})", 0, 1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.secondLoad);
    NextCase();
    Install(std::string(R"({"ads": {"rewarded": {"load": ["never", )") + k.secondLoad + "]}}}");
    AdManager::Ins()->InitAd();
    Seconds(2);
    Got c;
    Run(EmAdType::REWARD, c);
    EXPECT_TRUE(Locked());
    Seconds(0.9);
    EXPECT_FALSE(Logged("ad:runAd---5"));  // the waiting text comes after a second
    Seconds(0.2);
    EXPECT_TRUE(Logged("ad:runAd---5"));
    // 0.9 + 0.2 + 4.8 = 5.9 seconds since the press, just before the limit; the next 0.2 crosses
    // it.
    Seconds(4.8);
    EXPECT_EQ(c.timeout, 0);
    Seconds(0.2);
    EXPECT_EQ(c.timeout, k.timeout);
    EXPECT_EQ(Logged("ad:hint ad_notload"), k.timeout == 1);
    Seconds(5);  // past the late fill and any show
    EXPECT_EQ(c.paid, k.paid);
    EXPECT_EQ(AdCalls("Show", "rewarded"), k.shows);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(AdManager::Ins()->Busy());
  }
}

TEST_F(AdsTest, OneRequestAtATimeSoAnInterstitialCannotPayAWaitingReward) {
  Ready(R"({"ads": {"rewarded": {"load": ["never", {"fill": 2}]}}})");
  // Ready() waited for loads; this script's first rewarded load never fills.
  Got reward, inter;
  Run(EmAdType::REWARD, reward);
  // Well past the forty seconds, so pacing cannot be what stops this interstitial; the waiting
  // rewarded request is.
  Clock() = 60;
  Run(EmAdType::INTERSTITIAI, inter);
  EXPECT_TRUE(Logged("ad:RunAd---busy"));
  // Long enough for the rewarded load to fill at 2 seconds and for its show to pay.
  Seconds(4);
  EXPECT_EQ(AdCalls("Show", "interstitial"), 0u);
  EXPECT_EQ(reward.paid, 1);
  EXPECT_EQ(inter.paid, 0);
}

TEST_F(AdsTest, AFailedLoadIsRetriedTwentySecondsLater) {
  Ready(R"({"ads": {"interstitial": {"load": ["nofill", {"fill": 0.5}]}}})");
  // With the 2 seconds in Ready() this makes 27, enough for one retry. The retry fills, so no
  // third load may follow.
  Seconds(25);
  auto loads = Calls("mediation", "Load");
  std::vector<double> at;
  for (const auto& l : loads)
    if (l["args"]["kind"] == "interstitial") at.push_back(l["t"].get<double>());
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 0.5 + 20, 0.05);  // the failure came half a second after the load
}

TEST_F(AdsTest, RevenueIsTotalledUntilItReachesACent) {
  // Two shows make 0.008, still under a cent; the third makes 0.012, which is sent whole and sets
  // the stored total back to 0.
  Ready(R"({"ads": {"interstitial": {"revenue": 0.004, "show": [{"dismiss": 0.2}]}}})");
  auto totals = [&] {
    std::vector<double> v;
    for (const auto& e : Events())
      if (e["event"] == "Total_Ads_Revenue_001") v.push_back(e["params"]["value"].get<double>());
    return v;
  };
  for (int i = 0; i < 3; ++i) {
    // Checked before each show, so the last pass proves that two shows were not enough.
    EXPECT_TRUE(totals().empty()) << i;
    // Each interstitial shown resets the clock, so it has to be wound on again for the next.
    Clock() = 40;
    Got c;
    Run(EmAdType::INTERSTITIAI, c);
    Seconds(1.5);  // closed, and reloaded
  }
  ASSERT_EQ(totals().size(), 1u);
  EXPECT_NEAR(totals()[0], 0.012, 1e-9);
  EXPECT_EQ(UserData::user->totalAdRevenue, 0);
  // Each impression is reported by itself too, named by its kind, never by its unit id.
  size_t impressions = 0;
  for (const auto& e : Events())
    if (e["event"] == "Ad_Impression_Revenue" && e["params"]["ad_format"] == "interstitial") {
      ++impressions;
      EXPECT_EQ(e["params"]["ad_unit_name"], "interstitial");
      EXPECT_EQ(e["params"]["currency"], "USD");
    }
  EXPECT_EQ(impressions, 3u);
}

TEST_F(AdsTest, WithConsentDeniedNoAdIsRequestedOrShown) {
  Install(R"({"consent": {"answer": "denied"}})");
  AdManager::Ins()->InitAd();
  Seconds(3);
  Got c;
  Run(EmAdType::REWARD, c);
  // The clock would allow an interstitial, so only the denial holds it back. Both requests share
  // c: the single time-out below is the rewarded one's, and the interstitial ends silently.
  Clock() = 60;
  Run(EmAdType::INTERSTITIAI, c);
  // Longer than the six-second wait, so a second time-out for the same press would show up.
  Seconds(8);
  EXPECT_TRUE(Calls("mediation", "Load").empty());
  EXPECT_TRUE(Calls("mediation", "Show").empty());
  EXPECT_TRUE(Calls("bidding", "Request").empty());
  EXPECT_EQ(c.paid, 0);
  EXPECT_EQ(c.timeout, 1);  // the rewarded press is told, at once
  EXPECT_TRUE(Logged("ad:hint ad_notload"));
  EXPECT_EQ(AnalyticsConsentGate::Allowed(), false);
}

TEST_F(AdsTest, OfflineARewardedPressIsToldSo) {
  // The network drops at 2.5 seconds, after the 2 that Ready() takes, so the ads load while online
  // and the press at about 3 finds it gone.
  Ready(R"({"network": [{"at": 0, "on": true}, {"at": 2.5, "on": false}]})");
  Seconds(1);
  Got c;
  Run(EmAdType::REWARD, c);
  // No frame has run since the press: the answer comes inside RunAd.
  EXPECT_EQ(c.offline, 1);
  EXPECT_TRUE(Logged("ad:hint no_network"));
  EXPECT_EQ(c.paid + c.timeout, 0);
}

TEST_F(AdsTest, NoIdOrKeyOfTheSettingsReachesTheDataFolderOrTheLog) {
  Ready(R"({"ads": {"banner": {"revenue": 0.02}, "rewarded": {"revenue": 0.01}}})");
  Got c;
  Run(EmAdType::REWARD, c);
  Seconds(3);
  ASSERT_EQ(c.paid, 1);
  auto settings = ServiceSettings::Parse(test::kTestSettings, "test", nullptr);
  ASSERT_TRUE(settings);
  std::string all;
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir)) {
    std::ifstream in(f.path(), std::ios::binary);
    all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  for (const auto& l : log) all += l + "\n";
  // Proves that the search covers real output: the reward's 0.01 reaches a cent, so the total must
  // have been written.
  ASSERT_NE(all.find("Total_Ads_Revenue_001"), std::string::npos);
  // A failure prints the setting's name and a position, not the value itself.
  for (const auto& [name, value] : settings->Secrets()) EXPECT_EQ(all.find(value), std::string::npos) << name;
}

}  // namespace
}  // namespace unpark
