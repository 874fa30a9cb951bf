#include "framework/LocalEvent.h"
#include "progress/record/UserData.h"
#include "services/AnalyticsManager.h"
#include "tests/services/services_fixture.h"

namespace unpark {
namespace {

using test::ServicesTest;

// An upper bound belongs to its own bucket: 1000 is in the first, 1001 in the second. Times above
// 100000 also fall into the last bucket.
TEST(AnalyticsManagerBuckets, LoginTimeBucketsIncludeTheirUpperBound) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "onelogintime0_1000"},          {1000, "onelogintime0_1000"},
      {1001, "onelogintime1001_3000"},    {3000, "onelogintime1001_3000"},
      {5000, "onelogintime3001_5000"},    {10000, "onelogintime5001_10000"},
      {10001, "onelogintime10001_100000"}, {250000, "onelogintime10001_100000"},
  };
  for (const auto& [ms, bucket] : cases) EXPECT_EQ(AnalyticsManager::LoginTimeBucket(ms), bucket) << ms;
}

TEST_F(ServicesTest, OneLoginTimeIsStoredSavedAndSentOnlyOnce) {
  UserData::user = std::make_unique<UserData>();
  int saves = 0;
  LocalEvent::On("syncdata", "test", [&] { ++saves; });
  AnalyticsManager* a = AnalyticsManager::Ins();
  a->OneLoginTime(2400);
  // Comes after 2400 is stored, so it is neither kept, saved nor sent.
  a->OneLoginTime(700);
  EXPECT_EQ(UserData::user->onelongtime, 2400);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"onelogintime1001_3000"}));
}

TEST_F(ServicesTest, OneLoginTimeOfZeroStillCountsAsReported) {
  UserData::user = std::make_unique<UserData>();
  AnalyticsManager::Ins()->OneLoginTime(0);
  AnalyticsManager::Ins()->OneLoginTime(5);
  // A stored 0 means not yet reported, so a login time of 0 is stored as 1. Otherwise the call
  // with 5 would send a second event. The bucket is the same for both.
  EXPECT_EQ(UserData::user->onelongtime, 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"onelogintime0_1000"}));
}

TEST_F(ServicesTest, OneLoginTimeWithoutARecordDoesNothing) {
  UserData::user.reset();
  AnalyticsManager::Ins()->OneLoginTime(300);
  EXPECT_TRUE(EventNames().empty());
}

TEST_F(ServicesTest, InitSendsStartLoadingOncePerLaunch) {
  AnalyticsManager::Ins()->Init();
  // The second call in the same launch must not send the event again.
  AnalyticsManager::Ins()->Init();
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"start_loading"}));
}

TEST_F(ServicesTest, EventLogLinesAreOneWellFormedObjectEach) {
  AnalyticsManager* a = AnalyticsManager::Ins();
  a->SendEvent("homeenter");
  a->SendEvent("finish_lv_ordinary_50", {{"lv", 50}, {"text", "line\nbreak \"quoted\""}});
  // By default nlohmann::json throws when it writes out text that is not valid UTF-8, so such
  // bytes need handling for the line to be written.
  a->SendEvent("odd", {{"bytes", std::string("\xff\xfe ok")}});  // not UTF-8: still one line
  std::ifstream in(AnalyticsEventLog::FilePath());
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Counts raw line ends: the one inside "text" must be written as an escape, or there would be
  // four.
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);
  auto events = Events();
  ASSERT_EQ(events.size(), 3u);
  for (const auto& e : events) {
    EXPECT_TRUE(e["event"].is_string());
    EXPECT_TRUE(e["params"].is_object());
    EXPECT_TRUE(e["time"].is_number_integer());
    EXPECT_GT(e["time"].get<int64_t>(), 0);
  }
  // An event sent without parameters still carries an empty object, not null, so a reader can
  // treat every line alike.
  EXPECT_EQ(events[0]["params"], nlohmann::json::object());
  EXPECT_EQ(events[1]["params"]["lv"], 50);
  EXPECT_EQ(events[1]["params"]["text"], "line\nbreak \"quoted\"");
}

}  // namespace
}  // namespace unpark
