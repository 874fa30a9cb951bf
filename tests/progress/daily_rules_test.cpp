// The daily screens' rules on a record with a wall clock the test sets: the sign-in calendar over
// days and zones, a day of tasks, the reward tracks, the challenge list and the sock shop.
#include <gtest/gtest.h>

#include "board/SeasonDates.h"
#include "progress/rules/ChristmasRules.h"
#include "progress/rules/DifficultyRules.h"
#include "progress/rules/ExtraRewardRules.h"
#include "progress/rules/SignRules.h"
#include "progress/rules/TaskRules.h"
#include "tests/progress/daily_fixture.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

using test::LoadShippedTable;

constexpr int64_t kHour = 3600000;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kDay0 = 1703203200000;  // 2023-12-22 00:00 UTC

class DailyRulesTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    rec.Install();
  }
  UserData& u() { return rec.u(); }
  // A start of the game at `ms` UTC: the day-change reset, then a press of the claim button.
  std::optional<rules::SignClaim> StartAndClaim(int64_t ms) {
    rec.clock->Set(ms);
    u().InitFirstLogin();
    return rules::ClaimSignIn(u());
  }
  test::DailyRecord rec;
};

TEST_F(DailyRulesTest, SevenSignInsOverNineDaysPayEachStepOnceAndNeverAnEighth) {
  // Days 3 and 6 the game is not started; every other day it is started twice.
  const int starts[] = {0, 1, 2, 4, 5, 7, 8, 9, 10};
  int paid = 0;
  for (int day : starts)
    for (int64_t at : {kDay0 + day * kDay + 2 * kHour, kDay0 + day * kDay + 20 * kHour}) {
      SCOPED_TRACE(testing::Message() << "day " << day << " at " << (at - kDay0 - day * kDay) / kHour << "h");
      auto c = StartAndClaim(at);
      const bool first = at == kDay0 + day * kDay + 2 * kHour;
      ASSERT_EQ(c.has_value(), first && paid < 7);
      if (c) {
        EXPECT_EQ(c->step, paid++);
      }
    }
  EXPECT_EQ(paid, 7);
  EXPECT_EQ(u().signDays, 7);
  EXPECT_EQ(u().coin, 500 + 50 + 100 + 200 + 400 + 1000);
  EXPECT_EQ(u().ticket, 2);
  EXPECT_TRUE(u().IsReceiveSkin(1008));
  EXPECT_TRUE(u().IsNewMark(1008));
  EXPECT_NE(u().skincar, 1008);  // owned, not worn
}

TEST_F(DailyRulesTest, ASignInPaysOncePerUtcDayWhateverTheZoneOrTheClockDoes) {
  struct Case {
    const char* what;
    int offsetMinutes;
    int64_t first, second;  // UTC times of two starts
    bool secondPays;
  };
  const Case cases[] = {
      // 23:30 and 00:30 local in UTC+8 are 15:30 and 16:30 UTC: one UTC day.
      {"UTC+8 across local midnight", 480, kDay0 + 15 * kHour + kHour / 2, kDay0 + 16 * kHour + kHour / 2, false},
      // 18:30 and 19:30 local in UTC-5 are 23:30 and 00:30 UTC: two UTC days.
      {"UTC-5 across UTC midnight", -300, kDay0 + 23 * kHour + kHour / 2, kDay0 + kDay + kHour / 2, true},
      {"UTC-5 across local midnight", -300, kDay0 + 4 * kHour + kHour / 2, kDay0 + 5 * kHour + kHour / 2, false},
      {"the clock put back a day", 0, kDay0 + 5 * kDay, kDay0 + 4 * kDay, false},
      {"the clock put back a year", 0, kDay0 + 5 * kDay, kDay0 - 365 * kDay, false},
      {"the next day", 0, kDay0 + 5 * kDay, kDay0 + 6 * kDay, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *UserData::user = UserData{};
    rec.clock->SetOffset(c.offsetMinutes);
    ASSERT_TRUE(StartAndClaim(c.first));
    EXPECT_EQ(StartAndClaim(c.second).has_value(), c.secondPays);
    EXPECT_EQ(u().signDays, c.secondPays ? 2 : 1);
  }

  // A clock that ran ahead and came back pays nothing until the real days pass the stamp.
  *UserData::user = UserData{};
  ASSERT_TRUE(StartAndClaim(kDay0 + 10 * kDay));
  for (int day : {4, 7, 10}) EXPECT_FALSE(StartAndClaim(kDay0 + day * kDay + kHour)) << day;
  EXPECT_TRUE(StartAndClaim(kDay0 + 11 * kDay));
}

TEST_F(DailyRulesTest, ADayOfTasksDrawsProgressesAndPaysEachClaimOnce) {
  LoadShippedTable<TaskData>();
  auto row = [](int id) { return CsvManager::Ins().GetCsvLineData<TaskData>(id); };
  UserData& r = u();
  r.ordinarylv = 30;
  r.playSlotCount = 5;  // spun on earlier days
  rec.clock->Set(kDay0 + 9 * kHour);
  ASSERT_TRUE(r.InitFirstLogin());
  ASSERT_EQ(r.taskInfo.Count(), 5u);
  for (int id : {1, 2, 3, 5}) EXPECT_TRUE(r.taskInfo.Contains(id)) << id;

  struct Step {
    const char* what;
    int passed, spins;  // ordinary levels and slot spins since the reset
    int task, progress;
    bool claims;
  };
  const Step steps[] = {
      {"signed in: task 1 is done", 0, 0, 1, 1, true},
      {"the lifetime spins are not today's", 0, 0, 3, 0, false},
      {"today's first spin", 0, 1, 3, 1, true},
      {"levels passed past the target show the target", 20, 1, 2, 15, true},
      {"claiming the others is task 5; three of four", 20, 1, 5, 3, false},
  };
  int coin = r.coin, ticket = r.ticket, score = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    r.ordinarylv = 30 + s.passed;
    r.playSlotCount = 5 + s.spins;
    auto t = row(s.task);
    ASSERT_TRUE(t);
    EXPECT_EQ(rules::TaskProgress(r, s.task, t->target), s.progress);
    EXPECT_EQ(rules::ClaimTask(r, *t), s.claims);
    if (s.claims) {
      coin += t->coin, ticket += t->ticket, ++score;
      EXPECT_EQ(rules::TaskStateOf(r, *t), rules::TaskState::Claimed);
      EXPECT_FALSE(rules::ClaimTask(r, *t));  // never twice
    }
    EXPECT_EQ(r.coin, coin);
    EXPECT_EQ(r.ticket, ticket);
    EXPECT_EQ(r.taskExtraRewardScore, score);
  }
  // The next day starts over, and counts spins from its own start.
  rec.clock->Set(kDay0 + kDay + kHour);
  ASSERT_TRUE(r.InitFirstLogin());
  EXPECT_TRUE(r.tasks.empty());
  EXPECT_EQ(rules::SlotSpinsToday(r), 0);
  EXPECT_EQ(rules::TaskProgress(r, 2, 15), 0);
}

TEST_F(DailyRulesTest, TheGoButtonOfTheLevelsTaskLeavesASpecialLevelOnly) {
  UserData& r = u();
  r.ordinarylv = 12;
  r.emlvt = EmLvType::DIFFICULTY;
  r.lv = 3;
  EXPECT_TRUE(rules::GoToOrdinaryLevel(r));
  EXPECT_EQ(r.emlvt, EmLvType::ORDINARY);
  EXPECT_EQ(r.lv, 12);
  EXPECT_FALSE(rules::GoToOrdinaryLevel(r));
}

TEST_F(DailyRulesTest, TheTaskTracksLastChestStartsTheNextPassInTheRecordAtOnce) {
  LoadShippedTable<ExtraRewardData0>();
  LoadShippedTable<ExtraRewardData1>();
  UserData& r = u();
  auto rows = CsvManager::Ins().FindExtraReward(rules::TrackTable(r, rules::Track::Task));
  ASSERT_EQ(rows.size(), 5u);  // targets 2, 5, 9, 14, 20
  r.taskExtraRewardScore = 9;
  EXPECT_FALSE(rules::OpenChest(r, rules::Track::Task, rows, 4, 0, nullptr));  // 14: not reached
  for (int id : {1, 2, 3}) EXPECT_TRUE(rules::OpenChest(r, rules::Track::Task, rows, id, 0, nullptr));
  EXPECT_FALSE(rules::OpenChest(r, rules::Track::Task, rows, 1, 0, nullptr));  // claimed
  r.taskExtraRewardScore = 25;
  EXPECT_FLOAT_EQ(rules::TrackFill(r.taskExtraRewardScore, rows), 1.0f);  // past the end: full, no more
  EXPECT_TRUE(rules::OpenChest(r, rules::Track::Task, rows, 4, 0, nullptr));
  rules::ChestPay pay;
  const int ticketsBefore = r.ticket;
  ASSERT_TRUE(rules::OpenChest(r, rules::Track::Task, rows, 5, 2, &pay));
  // Written with the claim, so a window closed at once leaves no jammed track.
  EXPECT_TRUE(pay.trackReset);
  EXPECT_TRUE(r.taskExtraReward.empty());
  EXPECT_EQ(r.taskExtraRewardScore, 0);
  EXPECT_EQ(r.taskExtraRewardCount, 1);
  EXPECT_EQ(rules::TrackTable(r, rules::Track::Task), 1);
  EXPECT_EQ(r.ticket, ticketsBefore + rows[4]->ticket);
  if (rows[4]->skin > 0) {
    EXPECT_EQ(pay.skin, rows[4]->skin);
    EXPECT_TRUE(r.IsReceiveSkin(rows[4]->skin));  // owned before any window shows it
  }
}

TEST_F(DailyRulesTest, TheChallengeTrackCountsStarsOfUnlockedLevelsAndNeverStartsOver) {
  UserData& r = u();
  r.difficultyLvs[0] = 3;
  r.difficultyLvs[1] = 0;
  r.difficultyLvs[2] = -1;
  r.difficultyLvs[3] = 2;
  EXPECT_EQ(rules::TrackProgress(r, rules::Track::Challenge), 5);
  ExtraRewardData a, b;
  a.id = 1, a.target = 3, a.coin = 100;
  b.id = 2, b.target = 6, b.skin = 1010;
  rules::TrackRows rows{std::make_shared<ExtraRewardData>(a), std::make_shared<ExtraRewardData>(b)};
  EXPECT_EQ(rules::ChestStateOf(r, rules::Track::Challenge, b), rules::ChestState::Locked);
  const int coins = r.coin;
  rules::ChestPay pay;
  EXPECT_TRUE(rules::OpenChest(r, rules::Track::Challenge, rows, 1, 0, &pay));
  r.difficultyLvs[4] = 1;
  EXPECT_TRUE(rules::OpenChest(r, rules::Track::Challenge, rows, 2, 1, &pay));
  EXPECT_FALSE(pay.trackReset);
  EXPECT_EQ(r.difficultyLvExtraReward.Count(), 2u);
  EXPECT_EQ(r.coin, coins + 100);
  EXPECT_EQ(r.GetSkinPiece(1010), -1);  // a rare skin given whole is owned, not a piece
  EXPECT_TRUE(r.IsReceiveSkin(1010));
}

TEST_F(DailyRulesTest, ChallengeEntriesLockUnlockWithExactlyThePricePlayAndClose) {
  TDifficultyLv row;
  row.id = 2;
  row.unlockCoin = 300;
  row.unlockLevel = 10;
  UserData& r = u();
  struct Case {
    int ordinarylv, stars;  // stars -2: not in the record
    rules::ChallengeEntry want;
  };
  const Case cases[] = {
      {8, -2, rules::ChallengeEntry::Reach},  {9, -2, rules::ChallengeEntry::Locked},
      {9, 0, rules::ChallengeEntry::Play},    {9, 2, rules::ChallengeEntry::Won},
      {3, 2, rules::ChallengeEntry::Reach},
  };
  for (const Case& c : cases) {
    r.ordinarylv = c.ordinarylv;
    r.difficultyLvs.Clear();
    if (c.stars > -2) r.difficultyLvs[1] = c.stars;
    EXPECT_EQ(rules::ChallengeEntryOf(r, row), c.want) << c.ordinarylv << " " << c.stars;
  }

  r.ordinarylv = 9;
  r.difficultyLvs.Clear();
  r.coin = 299;
  EXPECT_FALSE(rules::PlayChallenge(r, row));
  EXPECT_FALSE(rules::UnlockChallenge(r, row));
  EXPECT_EQ(r.coin, 299);
  r.coin = 300;
  EXPECT_TRUE(rules::UnlockChallenge(r, row));
  EXPECT_EQ(r.coin, 0);
  EXPECT_TRUE(r.isSpendCoin);
  EXPECT_EQ(rules::ChallengeEntryOf(r, row), rules::ChallengeEntry::Play);
  EXPECT_FALSE(rules::UnlockChallenge(r, row));  // once

  EXPECT_FALSE(rules::LeaveChallengeList(r));  // from an ordinary level nothing changes
  ASSERT_TRUE(rules::PlayChallenge(r, row));
  EXPECT_EQ(r.emlvt, EmLvType::DIFFICULTY);
  EXPECT_EQ(r.lv, 1);
  EXPECT_TRUE(rules::LeaveChallengeList(r));
  EXPECT_EQ(r.emlvt, EmLvType::ORDINARY);
  EXPECT_EQ(r.lv, 9);

  // Rows beyond the challenge maps are never offered.
  std::vector<std::shared_ptr<const TDifficultyLv>> rows;
  for (int id = 1; id <= 5; ++id) {
    auto t = std::make_shared<TDifficultyLv>();
    t->id = id;
    rows.push_back(t);
  }
  EXPECT_EQ(rules::OfferedChallenges(rows, 3).size(), 3u);
  EXPECT_EQ(rules::OfferedChallenges(rows, -1).size(), 5u);
}

TEST_F(DailyRulesTest, SockShopQuotasAreSharedPerKindAndSkinsAreOwnedWhenBought) {
  auto mk = [](int need, int quota, int coin, int ticket, int skin) {
    ChristmasData d;
    d.needSock = need, d.quotaCount = quota, d.coin = coin, d.ticket = ticket, d.skin = skin;
    return d;
  };
  const ChristmasData coins3 = mk(50, 3, 300, 0, 0), coins5 = mk(60, 5, 100, 0, 0), tickets = mk(100, 2, 0, 2, 0),
                      skin = mk(200, 1, 0, 0, 2030), owned = mk(10, 1, 0, 0, 1014);
  UserData& r = u();
  r.sock = 30;
  EXPECT_EQ(rules::BuySockRow(r, coins3, 0), rules::SockBuy::NotEnough);
  EXPECT_EQ(r.sock, 30);
  EXPECT_EQ(r.christmasQuotaCoin, 0);

  r.sock = 1000;
  const int coin = r.coin;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rules::BuySockRow(r, coins3, 0), rules::SockBuy::Coin);
  EXPECT_EQ(r.coin, coin + 900);
  EXPECT_EQ(r.sock, 850);
  EXPECT_TRUE(rules::SockRowSoldOut(r, coins3));
  EXPECT_EQ(rules::BuySockRow(r, coins3, 0), rules::SockBuy::SoldOut);
  EXPECT_EQ(rules::SockRowRemaining(r, coins5), 2);  // the counter is shared by the coin rows
  EXPECT_FALSE(rules::SockRowSoldOut(r, tickets));   // but not with the ticket rows
  EXPECT_EQ(rules::BuySockRow(r, tickets, 0), rules::SockBuy::Ticket);
  EXPECT_EQ(r.ticket, 2);
  EXPECT_EQ(rules::SockRowRemaining(r, tickets), 1);

  EXPECT_TRUE(rules::SockRowSoldOut(r, owned));  // a skin already owned is greyed at once
  EXPECT_EQ(rules::BuySockRow(r, skin, 0), rules::SockBuy::Skin);
  EXPECT_TRUE(r.IsReceiveSkin(2030));
  EXPECT_TRUE(rules::SockRowSoldOut(r, skin));
  EXPECT_EQ(r.sock, 550);
}

TEST_F(DailyRulesTest, TheDailySockBarStopsFull) {
  struct Case {
    int daily;
    float fill;
  };
  for (const Case& c : {Case{0, 0}, Case{40, 0.4f}, Case{100, 1}, Case{104, 1}}) {
    u().dailySock = c.daily;
    EXPECT_FLOAT_EQ(rules::DailySockFill(u()), c.fill) << c.daily;
  }
}

TEST_F(DailyRulesTest, SeasonDatesReadMonthFirstAndTheTimeLeftNeverGoesNegative) {
  struct Date {
    const char* text;
    int64_t want;  // -1: refused
  };
  const int64_t jan12 = 1705017600000;  // 2024-01-12 00:00
  const Date dates[] = {
      {"1/12/2024 00:00:00 AM", jan12},     {"1/12/2024 12:00:00 AM", jan12},
      {"1/12/2024 12:30:00 PM", jan12 + 12 * kHour + kHour / 2}, {"1/12/2024", jan12},
      {"12/1/2024 00:00:00 AM", jan12 + 324 * kDay},  // December the first, not the twelfth of January
      {"13/1/2024 00:00:00 AM", -1},        {"2/30/2024", -1},
      {"2024-01-12", -1},                   {"1/12/2024 13:00:00 PM", -1},
      {"", -1},
  };
  for (const Date& d : dates) {
    auto ms = SeasonDates::ParseMonthDayYear(d.text);
    EXPECT_EQ(ms.value_or(-1), d.want) << d.text;
  }
  std::string error;
  EXPECT_FALSE(SeasonDates::Parse(R"({"christmas":{"start":"1/12/2024","end":"1/1/2024"}})", "christmas", &error));
  EXPECT_NE(error.find("end"), std::string::npos);
  // The shipped file is read, not the built-in dates.
  auto shipped = AssetPath::ReadText("config/season");
  ASSERT_TRUE(shipped);
  EXPECT_TRUE(SeasonDates::Parse(*shipped, "christmas", &error)) << error;

  struct Left {
    int64_t now;
    const char* want;
  };
  const Left lefts[] = {
      {jan12 - kDay + 15 * kHour, "(Time left:1D )"},  // the day before the end
      {jan12 - 3 * kDay, "(Time left:3D )"},
      {jan12, ""},
      {jan12 + 5 * kDay, ""},
  };
  for (const Left& l : lefts)
    EXPECT_EQ(rules::SeasonSubtitle(rules::SeasonTimeLeft(jan12, l.now), "Time left"), l.want) << l.now;
  EXPECT_EQ(rules::SeasonSubtitle(rules::SeasonTimeLeft(jan12 + 5 * kHour, jan12 - kDay), "T"), "(T:1D 5H)");
}

}  // namespace
}  // namespace unpark
