#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "progress/record/DayClock.h"
#include "progress/record/UserData.h"

namespace unpark {
namespace {

constexpr int64_t kHourMs = 3600000;
constexpr int64_t kDayMs = 24 * kHourMs;
// 2023-12-22 00:00:00 UTC
constexpr int64_t kMidnight = 1703203200000;

class DayClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<FixedClock>(kMidnight);
    Clock::SetWall(clock);
    UserData::randomInt = [](int32_t lo, int32_t) { return lo; };
  }
  void TearDown() override {
    Clock::SetWall(nullptr);
  }
  std::shared_ptr<FixedClock> clock;
};

TEST_F(DayClockTest, DaysAreUtcDays) {
  EXPECT_FALSE(DayClock::IsSameDay(kMidnight - kHourMs, kMidnight + kHourMs));  // 23:00 and 01:00
  EXPECT_TRUE(DayClock::IsSameDay(kMidnight, kMidnight + kDayMs - 1));
  EXPECT_EQ(DayClock::UtcDay(-1), -1);
  EXPECT_EQ(DayClock::UtcDay(0), 0);
  EXPECT_TRUE(DayClock::IsLaterDay(kMidnight, kMidnight - 1));
  EXPECT_FALSE(DayClock::IsLaterDay(kMidnight - 1, kMidnight));
}

// Restarts of the app at given times, in one time zone: whether each start resets the day.
TEST_F(DayClockTest, DailyResetHappensOncePerUtcDayInEveryTimeZone) {
  struct Case {
    int offsetMinutes;
    std::vector<int64_t> starts;  // ms after kMidnight
    std::vector<bool> resets;
  };
  const Case cases[] = {
      {0, {10 * kHourMs, 11 * kHourMs, kDayMs - 1, kDayMs, kDayMs + 5 * kHourMs}, {true, false, false, true, false}},
      // UTC+8: local dates change at 16:00 UTC; still one reset per UTC day.
      {480, {15 * kHourMs, 17 * kHourMs, 23 * kHourMs, kDayMs + 1}, {true, false, false, true}},
      // UTC-10: a local evening that is already the next UTC day.
      {-600, {kHourMs, 9 * kHourMs, kDayMs + kHourMs}, {true, false, true}},
      // A clock set back a day grants nothing.
      {0, {kDayMs + kHourMs, kHourMs}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetMinutes);
    clock->SetOffset(c.offsetMinutes);
    UserData u;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      SCOPED_TRACE(i);
      clock->Set(kMidnight + c.starts[i]);
      u.tasks.Add(1);
      u.dailySock = 30;
      bool reset = u.InitFirstLogin();
      EXPECT_EQ(reset, c.resets[i]);
      EXPECT_EQ(u.tasks.empty(), c.resets[i]);
      EXPECT_EQ(u.dailySock == 0, c.resets[i]);
    }
  }
}

TEST_F(DayClockTest, TheResetStartsANewDay) {
  UserData u;
  u.ordinarylv = 12;
  u.passDifficultyCount = 3;
  u.isGetHomeCoin = u.isSpendCoin = true;
  clock->Set(kMidnight + 5 * kHourMs);
  EXPECT_TRUE(u.InitFirstLogin());  // first start ever
  EXPECT_EQ(u.loginTime, kMidnight + 5 * kHourMs);
  EXPECT_EQ(u.taskPassOrdinaryLevel, 12);
  EXPECT_EQ(u.passDifficultyCount, 0);
  EXPECT_FALSE(u.isGetHomeCoin);
  EXPECT_FALSE(u.isSpendCoin);
  EXPECT_EQ(u.taskInfo.Count(), 5u);
  UserData copy = u;
  EXPECT_FALSE(u.InitFirstLogin());
  EXPECT_EQ(u.Serialize(), copy.Serialize());
}

TEST_F(DayClockTest, SlotPriceAndSignInFollowTheSameDay) {
  clock->SetOffset(480);
  UserData u;
  EXPECT_TRUE(u.IsClickSlotBuyBtnFirst());
  clock->Set(kMidnight + 15 * kHourMs);
  u.SetClickSlotBuyBtnTime();
  EXPECT_FALSE(u.IsClickSlotBuyBtnFirst());
  clock->Set(kMidnight + 17 * kHourMs);  // next local day in UTC+8, same UTC day
  EXPECT_FALSE(u.IsClickSlotBuyBtnFirst());
  clock->Set(kMidnight + kDayMs);
  EXPECT_TRUE(u.IsClickSlotBuyBtnFirst());

  u.loginTime = kMidnight + kDayMs;
  u.signTime = kMidnight + 2 * kHourMs;
  EXPECT_TRUE(u.IsCanSignIn());
  u.signTime = u.loginTime;
  EXPECT_FALSE(u.IsCanSignIn());
  u.signTime = 0;
  u.signDays = 7;
  EXPECT_FALSE(u.IsCanSignIn());
}

}  // namespace
}  // namespace unpark
