/*
 * Drives UserData's own operations on in-memory records: skin slots and ownership, challenge
 * stars, skin pieces, houses, daily tasks and the reset of values the tables don't know. Each test
 * starts from a default record, changes it through a method or a field and reads the result back
 * through the matching query. The house and today's-tasks tests also set static hooks (the wall
 * clock, UserData::rules, UserData::randomInt), so these must be in place before the call that
 * reads them.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "progress/record/UserData.h"
#include "tests/progress/record_rules_fake.h"

namespace unpark {
namespace {

// SetCurSkin picks the slot from the id alone, and the other three slots must keep their defaults
// 1014, 2006, 3001 and 4001. The ids sit on the band edges: 2000 still goes to the car slot while
// 2001 goes to scenery, and 5000 is the last role id.
TEST(UserDataOps, SkinSlotsFollowTheIdBands) {
  struct Case { int id; int car, scenery, exhaust, role; };
  const Case cases[] = {
      {2000, 2000, 2006, 3001, 4001}, {2001, 1014, 2001, 3001, 4001}, {4000, 1014, 2006, 4000, 4001},
      {5000, 1014, 2006, 3001, 5000}, {5001, 1014, 2006, 3001, 4001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    UserData u;
    u.SetCurSkin(c.id);
    EXPECT_EQ(u.skincar, c.car);
    EXPECT_EQ(u.skinscenery, c.scenery);
    EXPECT_EQ(u.skinexhaust, c.exhaust);
    EXPECT_EQ(u.skinrole, c.role);
    // 5001 lies past the last band, so no slot takes it and it can't be current.
    EXPECT_EQ(u.IsCurSkin(c.id), c.id != 5001);
  }
}

// A skin is either earned but not received, or received, and IsBeSkin already holds for the first
// kind. AddReceiveSkin only moves an earned id across, whereas AddSkin also clears the earned
// entry but sets the new mark.
TEST(UserDataOps, OwningSkins) {
  UserData u;
  u.AddNotSkin(1050);
  EXPECT_TRUE(u.IsNotReceiveSkin(1050));
  EXPECT_TRUE(u.IsBeSkin(1050));
  EXPECT_FALSE(u.IsReceiveSkin(1050));
  u.AddReceiveSkin(1050);  // moved over, without a new mark
  EXPECT_TRUE(u.IsReceiveSkin(1050));
  EXPECT_FALSE(u.IsNotReceiveSkin(1050));
  EXPECT_FALSE(u.IsNewMark(1050));
  u.AddReceiveSkin(1060);  // not earned: nothing
  EXPECT_FALSE(u.IsBeSkin(1060));
  u.AddNotSkin(1070);
  u.AddSkin(1070);
  EXPECT_TRUE(u.IsReceiveSkin(1070));
  EXPECT_FALSE(u.IsNotReceiveSkin(1070));
  EXPECT_TRUE(u.IsNewMark(1070));
  u.RemoveNewMark(1070);
  EXPECT_FALSE(u.IsNewMark(1070));
}

// -1 means no entry, which differs from 0, an opened challenge without stars. Only updates of an
// existing entry are capped at 3: the first 5 stays, a later 9 becomes 3.
TEST(UserDataOps, ChallengeStarsAndSkinPieces) {
  UserData u;
  EXPECT_EQ(u.GetDifficultyStar(4), -1);
  u.SetDifficultyStar(4, 5);  // a new entry keeps the value as given
  EXPECT_EQ(u.GetDifficultyStar(4), 5);
  u.SetDifficultyStar(4, 3);
  u.SetDifficultyStar(4, 1);  // a lower value replaces a higher one
  EXPECT_EQ(u.GetDifficultyStar(4), 1);
  u.SetDifficultyStar(4, 9);
  EXPECT_EQ(u.GetDifficultyStar(4), 3);
  u.UnLookDifficulty(4);
  EXPECT_EQ(u.GetDifficultyStar(4), 3);
  u.UnLookDifficulty(6);
  EXPECT_EQ(u.GetDifficultyStar(6), 0);

  // The second call leaves 2 and not 1 + 2 = 3, so callers pass the new total rather than an
  // increment.
  EXPECT_EQ(u.GetSkinPiece(1200), -1);
  u.AddSkinPiece(1200, 1);
  u.AddSkinPiece(1200, 2);
  EXPECT_EQ(u.GetSkinPiece(1200), 2);
  u.RemoveSkinPiece(1200);
  EXPECT_EQ(u.GetSkinPiece(1200), -1);
}

TEST(UserDataOps, Houses) {
  // A fixed clock makes the production time exact: 1000 plus one hour of 3600000 ms.
  Clock::SetWall(std::make_shared<FixedClock>(1000));
  UserData u;
  EXPECT_EQ(UserData::HouseKey(2, 5), "2_5");
  EXPECT_EQ(u.FindHouse(2, 5), nullptr);
  u.BuildHouse(2, 5, 1);
  ASSERT_NE(u.FindHouse(2, 5), nullptr);
  EXPECT_EQ(*u.FindHouse(2, 5), (_House{1, 1000 + 3600000}));
  u.BuildHouse(2, 5, 2);  // an upgrade keeps the production time
  EXPECT_EQ(*u.FindHouse(2, 5), (_House{2, 1000 + 3600000}));
  EXPECT_TRUE(u.IsHouseFirstGetCoin(2, 5));
  u.SetHouseFirstGetCoin(2, 5);
  u.SetHouseFirstGetCoin(2, 5);
  EXPECT_FALSE(u.IsHouseFirstGetCoin(2, 5));
  EXPECT_EQ(u.houseFirstGetCoin.Count(), 1u);
  Clock::SetWall(nullptr);
}

TEST(UserDataOps, TaskRewardReady) {
  // All five tasks are offered and task 1 is claimed, so nothing is ready until a case changes one
  // counter.
  auto base = [] {
    UserData u;
    for (int id : {1, 2, 3, 4, 5}) u.taskInfo.Add(id);
    u.tasks.Add(1);
    return u;
  };
  UserData u = base();
  EXPECT_FALSE(u.IsCanGetTask());
  u = UserData();
  EXPECT_TRUE(u.IsCanGetTask());  // task 1 open
  u = base();
  u.ordinarylv = 15;
  EXPECT_TRUE(u.IsCanGetTask());
  u.tasks.Add(2);
  EXPECT_FALSE(u.IsCanGetTask());
  u = base();
  u.playSlotCount = 1;  // task 3 counts even when not offered
  u.taskInfo.Remove(3);
  EXPECT_TRUE(u.IsCanGetTask());
  u = base();
  u.passDifficultyCount = 1;
  EXPECT_TRUE(u.IsCanGetTask());
  u = base();
  u.isSpendCoin = true;  // task 7 is not offered today
  EXPECT_FALSE(u.IsCanGetTask());
  u = base();
  for (int id : {2, 3, 4}) u.tasks.Add(id);
  EXPECT_TRUE(u.IsCanGetTask());  // four claimed: the closing reward
}

// Only the fourth task varies, between 4 and 7. A draw is made only when 4 is possible, which the
// draw counter proves.
TEST(UserDataOps, TodaysTasks) {
  auto rules = std::make_shared<test::FakeRules>();
  rules->counts = {{EmLvType::ORDINARY, 100}, {EmLvType::DIFFICULTY, 2}};
  UserData::rules = rules;
  int draws = 0;
  int next = 0;
  UserData::randomInt = [&](int32_t lo, int32_t hi) {
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    ++draws;
    return next;
  };
  auto fourth = [](const UserData& u) {
    std::vector<int> ids(u.taskInfo.begin(), u.taskInfo.end());
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 3);
    EXPECT_EQ(ids[4], 5);
    return ids.size() == 5 ? ids[3] : 0;
  };
  UserData u;
  u.ordinarylv = 86;  // fewer than 15 left
  u.CreateTask();
  EXPECT_EQ(fourth(u), 7);
  EXPECT_EQ(draws, 0);

  // 100 - 85 = 15 ordinary levels are just enough, and challenge 1 has no star yet, so the draw
  // decides: 0 gives task 4, 1 gives task 7.
  u.ordinarylv = 85;
  u.difficultyLvs[0] = 3;
  u.difficultyLvs[1] = 0;
  next = 0;
  u.CreateTask();
  EXPECT_EQ(fourth(u), 4);
  next = 1;
  u.CreateTask();
  EXPECT_EQ(fourth(u), 7);
  EXPECT_EQ(draws, 2);

  u.difficultyLvs[1] = 2;  // every challenge starred
  next = 0;
  u.CreateTask();
  EXPECT_EQ(fourth(u), 7);
  EXPECT_EQ(draws, 2);
  UserData::rules = std::make_shared<RecordRules>();
}

TEST(UserDataOps, ValuesUnknownToTheTablesAreSetBack) {
  test::FakeRules rules;
  rules.counts = {{EmLvType::ORDINARY, 50}, {EmLvType::BOSS, 10}, {EmLvType::BIGCAR, 5}, {EmLvType::DIFFICULTY, 20}};
  rules.homes = {1, 2};
  rules.skins = {1014, 2006, 3001, 4001, 1020};

  // The highest values that pass: 49 is the last of 50 ordinary maps counted from 0, but bosslv
  // may equal its count of 10.
  UserData ok;
  ok.ordinarylv = 49;
  ok.bosslv = 10;  // all boss levels played
  ok.emlvt = EmLvType::DIFFICULTY;
  ok.lv = 19;
  ok.homeId = 2;
  ok.skincar = 1020;
  UserData before = ok;
  EXPECT_TRUE(ok.ApplyRules(rules).empty());
  EXPECT_EQ(ok.Serialize(), before.Serialize());

  // Progress is clamped to the table's end, while unknown homes and skins return to their
  // defaults. Boss level 10 is outside maps 0 to 9, so the current level falls back to ordinary
  // mode at the already corrected ordinarylv, 49, and only "lv" is reported for the pair.
  UserData bad;
  bad.ordinarylv = 70;
  bad.bosslv = 11;
  bad.bigcarlv = 6;
  bad.emlvt = EmLvType::BOSS;
  bad.lv = 10;
  bad.homeId = 9;
  bad.skincar = 1999;
  bad.skinrole = 4999;
  auto reset = bad.ApplyRules(rules);
  EXPECT_EQ(reset, (std::vector<std::string>{"ordinarylv", "bosslv", "bigcarlv", "lv", "homeId", "skincar",
                                               "skinrole"}));
  EXPECT_EQ(bad.ordinarylv, 49);  // the last map, as at the end of the levels
  EXPECT_EQ(bad.bosslv, 10);
  EXPECT_EQ(bad.bigcarlv, 5);
  EXPECT_EQ(bad.emlvt, EmLvType::ORDINARY);
  EXPECT_EQ(bad.lv, 49);
  EXPECT_EQ(bad.homeId, 1);
  EXPECT_EQ(bad.skincar, 1014);
  EXPECT_EQ(bad.skinrole, 4001);

  // Unknown counts check nothing.
  UserData any;
  any.ordinarylv = 5000;
  EXPECT_TRUE(any.ApplyRules(RecordRules()).empty());
}

}  // namespace
}  // namespace unpark
