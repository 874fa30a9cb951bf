/*
 * Checks GameModel's static helpers without a board: random draws, UTC calendar arithmetic, minute
 * and second text, and the Christmas window. The random tests seed first, because the generator is
 * shared state and a fixed seed makes a run repeatable. The time tests build instants as a day
 * number times 86400000 plus an offset in milliseconds.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/GameModel.h"

namespace unpark {
namespace {

TEST(GameModel, RandomIntStaysInItsHalfOpenRange) {
  GameModel::Seed(1);
  EXPECT_EQ(GameModel::RandomInt(0, 0), 0);
  EXPECT_EQ(GameModel::RandomInt(5, 5), 5);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = GameModel::RandomInt(10, 13);
    ASSERT_GE(v, 10);
    ASSERT_LT(v, 13);
    seen.insert(v);
  }
  // The bounds above leave just 10, 11 and 12, so a size of 3 means each of them was drawn.
  EXPECT_EQ(seen.size(), 3u);
}

TEST(GameModel, RandomFloatUnitIntervalExcludesOne) {
  GameModel::Seed(2);
  for (int i = 0; i < 5000; ++i) {
    float u = GameModel::RandomFloat(0, 1);
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    float r = GameModel::RandomFloat(3, 5);
    ASSERT_GE(r, 3.0f);
    // The upper bound is inclusive here, since scaling a float just under 1 can round to exactly
    // 5.
    ASSERT_LE(r, 5.0f);
  }
}

TEST(GameModel, SeedRepeatsTheSequence) {
  GameModel::Seed(42);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) a.push_back(GameModel::RandomInt(0, 1000));
  GameModel::Seed(42);
  for (int i = 0; i < 20; ++i) b.push_back(GameModel::RandomInt(0, 1000));
  EXPECT_EQ(a, b);
  std::vector<int> pick{7, 8, 9};
  int v = GameModel::RandomArray(pick);
  EXPECT_TRUE(v >= 7 && v <= 9);
}

TEST(GameModel, DaysChangeAtUtcMidnight) {
  // 2024-03-01 23:00 UTC and 2024-03-02 01:00 UTC.
  int64_t day = GameModel::DaysFromCivil(2024, 3, 1) * 86400000LL;
  EXPECT_FALSE(GameModel::IsSameDay(day + 23 * 3600000LL, day + 25 * 3600000LL));
  // Almost 24 hours apart yet one day, so the calendar date decides and not the time elapsed.
  EXPECT_TRUE(GameModel::IsSameDay(day + 1, day + 86399999LL));
  DateTime t = GameModel::GetDateTime(day + 13 * 3600000LL + 5 * 60000 + 7000 + 9);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 7);
  EXPECT_EQ(t.millisecond, 9);
  DateTime leap = GameModel::GetDateTime(GameModel::DaysFromCivil(2024, 2, 29) * 86400000LL);
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
}

TEST(GameModel, MillisecondsToMinutesAndSeconds) {
  struct Case {
    int64_t ms;
    const char* text;
  } cases[] = {{65000, "01:05"}, {599999, "09:59"}, {0, "00:00"}, {600000, "10:00"}, {3725000, "62:05"}};
  // Part seconds are cut off, so 599999 gives 09:59, and minutes run past 59: 3725 s is 62 × 60 +
  // 5.
  for (const auto& c : cases) EXPECT_EQ(GameModel::MillisecondsTo00_00(c.ms), c.text) << c.ms;
}

TEST(GameModel, SeasonalWindowIsStrictlyBetweenItsDates) {
  auto at = [](int y, int m, int d) { return GameModel::DaysFromCivil(y, m, d) * 86400000LL + 12 * 3600000LL; };
  EXPECT_FALSE(GameModel::IsChristmasActive(at(2023, 12, 10), 0));
  EXPECT_TRUE(GameModel::IsChristmasActive(at(2023, 12, 11), 0));
  EXPECT_TRUE(GameModel::IsChristmasActive(at(2024, 1, 11), 0));
  EXPECT_FALSE(GameModel::IsChristmasActive(at(2024, 1, 12), 0));
  // Local time decides: 20:00 UTC on 10 December is already the 11th at UTC+8.
  int64_t evening = GameModel::DaysFromCivil(2023, 12, 10) * 86400000LL + 20 * 3600000LL;
  // The offset is in minutes: 480 / 60 = 8 hours.
  EXPECT_TRUE(GameModel::IsChristmasActive(evening, 480));
}

}  // namespace
}  // namespace unpark
