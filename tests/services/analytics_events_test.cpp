// Event names, filters and buckets, the once-per-installation events, the consent gate in front
// of the services, and remote values kept under their prefix.
#include "engine/Prefs.h"
#include "framework/GameAnalytics.h"
#include "framework/LocalEvent.h"
#include "services/AnalyticsConsentGate.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsNames.h"
#include "services/TelemetryManager.h"
#include "services/TuningManager.h"
#include "tests/services/standin_fixture.h"

namespace unpark {
namespace {

using test::StandInTest;

// In mode 0, level 50 is sent, 51 and 149 are not, and 100 is again. Level 0 is not sent, and mode
// 1 stops before level 4.
TEST(AnalyticsNames, LevelEventsAreFilteredByMode) {
  struct Case {
    int mode, level;
    const char* name;  // nullptr: not sent
  };
  const Case cases[] = {
      {0, 1, "finish_lv_ordinary_1"}, {0, 50, "finish_lv_ordinary_50"}, {0, 51, nullptr},
      {0, 100, "finish_lv_ordinary_100"}, {0, 149, nullptr}, {0, 0, nullptr},
      {1, 2, "finish_lv_diffculty_2"}, {1, 4, nullptr}, {2, 3, "finish_lv_bigcar_3"}, {3, 1, "finish_lv_boss_1"},
  };
  for (const Case& c : cases) {
    // An unsent level comes back as an empty optional; "-" stands for it on both sides of the
    // comparison.
    auto name = AnalyticsNames::LevelEvent("finish_lv_", c.mode, c.level);
    EXPECT_EQ(name.value_or("-"), c.name ? c.name : "-") << c.mode << " " << c.level;
  }
}

// The rate is rounded before the bucket is chosen, so 10.4 becomes 10 and stays in the first
// bucket, while 50.6 becomes 51 and moves up. The last bucket also takes everything above it, such
// as 240.
TEST(AnalyticsNames, FrameRateBucketsAndRounding) {
  const std::pair<double, const char*> cases[] = {
      {10, "onegamefps0_10"}, {10.4, "onegamefps0_10"}, {20, "onegamefps11_20"}, {30.5, "onegamefps21_30"},
      {31.5, "onegamefps31_40"}, {50, "onegamefps41_50"}, {50.6, "onegamefps51_60"}, {240, "onegamefps51_60"},
  };
  for (const auto& [fps, bucket] : cases)
    EXPECT_EQ(AnalyticsNames::FpsBucket(AnalyticsNames::RoundFps(fps)), bucket) << fps;
  EXPECT_EQ(AnalyticsNames::RoundFps(30.5), 30);  // halves go to the even neighbour
  EXPECT_EQ(AnalyticsNames::RoundFps(31.5), 32);
  EXPECT_EQ(AnalyticsNames::LoginTimeBucket(100000), "onelogintime10001_100000");
}

class EventsTest : public StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    UserData::user = std::make_unique<UserData>();
    // The "syncdata" event stands for a save here, so counting it shows how often the record was
    // asked to be stored.
    LocalEvent::On("syncdata", "test", [this] { ++saves; });
  }
  int saves = 0;
};

TEST_F(EventsTest, OncePerInstallationEventsAreStoredAndSentOnce) {
  AnalyticsManager* a = AnalyticsManager::Ins();
  Frames(120);  // the frame time is smoothed from start-up on
  EXPECT_EQ(UserData::user->onegamefps, 0);
  a->SwipeScreen();
  // Ignored, because isSwipeScreen is already set: the event list below holds one swipe.
  a->SwipeScreen();
  EXPECT_TRUE(UserData::user->isSwipeScreen);
  // The first frame after that swipe reports the rate, once.
  Frames(1);
  EXPECT_EQ(UserData::user->onegamefps, 60);
  Frames(5);
  // A rate is already stored, so 12 is neither stored nor sent. The two saves are one for the
  // swipe and one for the rate of 60.
  a->OneGamefps(12);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"swipe_screen", "onegamefps51_60"}));
}

TEST_F(EventsTest, CarsOutOfTheVeryFirstLevelAreCountedAcrossRestarts) {
  GameAnalytics::Set({});
  AnalyticsManager* a = AnalyticsManager::Ins();
  a->Onelvoutcar();
  a->Onelvoutcar();
  // Past the first level the count stops, so the third car sends no event.
  UserData::user->ordinarylv = 1;
  a->Onelvoutcar();
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"onelvoutcar1", "onelvoutcar2"}));
}

// Events raised before the answer are held back. A grant sends them on in their first order, ahead
// of later ones; a denial drops them, and later events go nowhere.
TEST_F(EventsTest, NoEventReachesTheServicesBeforeConsentAndNoneAfterADenial) {
  for (bool granted : {true, false}) {
    SCOPED_TRACE(granted);
    Fresh();
    UserData::user = std::make_unique<UserData>();
    Install("{}");
    AnalyticsManager* a = AnalyticsManager::Ins();
    a->Init();
    Seconds(2);  // the three services are up
    a->StartLevel(0, 1);
    a->SendEvent("homeenter");
    EXPECT_TRUE(Calls("", "LogEvent").empty());
    EXPECT_TRUE(EventNames().empty());
    // The two answers differ only in the first character of the string, and that alone decides
    // between the two outcomes below.
    TelemetryManager::Ins().SetConsent(false, granted ? "1101" : "0101");
    a->SendEvent("shopenter");
    std::vector<std::string> sent;
    for (const auto& c : Calls("analytics", "LogEvent")) sent.push_back(c["args"]["name"]);
    if (granted) {
      EXPECT_EQ(sent, (std::vector<std::string>{"start_loading", "start_lv_ordinary_1", "homeenter", "shopenter"}));
      // The same four events go to each of the three services, not just to the analytics one.
      EXPECT_EQ(Calls("attribution", "LogEvent").size(), 4u);
      EXPECT_EQ(Calls("social", "LogEvent").size(), 4u);
    } else {
      EXPECT_TRUE(Calls("", "LogEvent").empty());
      EXPECT_TRUE(EventNames().empty());
    }
  }
}

// With no script installed the gate is already open, so the event is written at once without any
// consent call.
TEST_F(EventsTest, WithoutTheStandInsEventsGoStraightToTheEventsFile) {
  AnalyticsManager::Ins()->StartLevel(1, 2);
  EXPECT_EQ(AnalyticsConsentGate::Allowed(), true);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"start_lv_diffculty_2"}));
}

TEST_F(EventsTest, OnlyTheRemoteKeysTheGameReadsAreKeptAndUnderTheirPrefix) {
  struct Case {
    const char* fetch;
    const char* switchAfter;
  };
  const Case cases[] = {{"success", "false"}, {"failure", "old"}, {"throttled", "old"}, {"pending", "old"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fetch);
    Fresh();
    UserData::user = std::make_unique<UserData>();
    Prefs::SetString("basedata", "the save");
    // An older value from an earlier fetch. It must outlive a fetch that fails, is throttled or
    // has not finished, and give way only to a successful one.
    Prefs::SetString("remote.CMP_SWITCH_GP", "old");
    // The fetched "basedata" has the same name as the player's save. Were it stored without the
    // prefix, or at all, it could overwrite the save checked below.
    Install(std::string(R"({"remote": {"fetch": ")") + k.fetch +
            R"(", "values": {"CMP_SWITCH_GP": "false", "basedata": "{}", "other": "1",
                "CMP_RESET_RULE_GP": {"phase1": 3}}}})");
    AnalyticsManager::Ins()->Init();
    Seconds(3);  // dependency check, a second, the fetch
    EXPECT_EQ(Prefs::GetString("basedata"), "the save");
    EXPECT_EQ(TuningManager::StringValue("CMP_SWITCH_GP"), k.switchAfter);
    EXPECT_FALSE(Prefs::HasKey("remote.other"));
    EXPECT_FALSE(Prefs::HasKey("other"));
    if (std::string(k.fetch) == "success") {
      // A value that is a JSON object is kept as its text, so it has to parse back to the same
      // content.
      EXPECT_EQ(nlohmann::json::parse(TuningManager::StringValue("CMP_RESET_RULE_GP"))["phase1"], 3);
    }
  }
}

TEST_F(EventsTest, StartLoadingWaitsForAllThreeServices) {
  for (bool socialUp : {true, false}) {
    SCOPED_TRACE(socialUp);
    Fresh();
    UserData::user = std::make_unique<UserData>();
    Install(std::string(R"({"social": {"initializes": )") + (socialUp ? "true" : "false") + "}}");
    // Consent is given first, so that a missing event can only be due to a service that is not up.
    TelemetryManager::Ins().SetConsent(true, "");
    AnalyticsManager::Ins()->Init();
    Seconds(0.5);
    EXPECT_TRUE(EventNames().empty());  // the analytics service is ready a second after its check
    Seconds(1);
    // With the social service down the event is still unsent at 1.5 seconds, although the other
    // two had the same time to start.
    EXPECT_EQ(EventNames(), socialUp ? std::vector<std::string>{"start_loading"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace unpark
