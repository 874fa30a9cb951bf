/*
 * Keeps the player's record consistent while the game runs: skin ownership, challenge stars,
 * houses, daily tasks and sign-in. The day check moves the login stamp, takes new baselines for
 * the task counters and draws new tasks; the sign-in and task checks then compare against those
 * stored values, so it has to run first on a new day. Once the tables are loaded, a separate pass
 * sets back progress and equipped items that they do not know.
 */
#include "progress/record/UserData.h"

#include "progress/record/DayClock.h"
#include "progress/record/RecordRules.h"

namespace unpark {

WorldPtr<std::unique_ptr<UserData>, UserData::UserSlot> UserData::user;

UserData::UserData() {
  for (int32_t id : {1014, 2006, 3001, 4001}) skins.Add(id);
}

bool UserData::IsCurSkin(int32_t id) const {
  return id == skincar || id == skinscenery || id == skinexhaust || id == skinrole;
}

// The id alone picks the slot: 2006 lands in the scenery band 2001 to 3000. An id above 5000
// changes nothing, and ownership is not checked here.
void UserData::SetCurSkin(int32_t id) {
  if (id <= 2000) skincar = id;
  else if (id <= 3000) skinscenery = id;
  else if (id <= 4000) skinexhaust = id;
  else if (id <= 5000) skinrole = id;
}

// Grants the skin whether or not it was waiting in notSkins, and marks it new.
void UserData::AddSkin(int32_t id) {
  notSkins.Remove(id);
  skins.Add(id);
  newMarks.Add(id);
}

void UserData::AddReceiveSkin(int32_t id) {
  // Only a skin waiting in notSkins can be received; for another id nothing changes. Unlike
  // AddSkin, no new mark is set.
  if (!notSkins.Remove(id)) return;
  skins.Add(id);
}

// -1 means the level has no entry yet, while 0 means it was opened by UnLookDifficulty but has no
// stars.
int32_t UserData::GetDifficultyStar(int32_t level) const {
  const int32_t* s = difficultyLvs.Find(level);
  return s ? *s : -1;
}

void UserData::SetDifficultyStar(int32_t level, int32_t star) {
  if (int32_t* s = difficultyLvs.Find(level)) *s = std::min(3, star);
  else difficultyLvs[level] = star;
}

void UserData::UnLookDifficulty(int32_t level) {
  // An existing entry is left alone, so opening a level again does not wipe its stars.
  if (!difficultyLvs.ContainsKey(level)) difficultyLvs[level] = 0;
}

bool UserData::IsClickSlotBuyBtnFirst() const {
  return clickSlotBuyBtnTime == 0 || DayClock::IsLaterDay(DayClock::NowMs(), clickSlotBuyBtnTime);
}

void UserData::SetClickSlotBuyBtnTime() { clickSlotBuyBtnTime = DayClock::NowMs(); }

bool UserData::InitFirstLogin() {
  if (loginTime == 0 || DayClock::IsLaterDay(DayClock::NowMs(), loginTime)) {
    __Init();
    return true;
  }
  return false;
}

// The level and spin tasks measure progress since the reset, so their running totals are copied as
// baselines here, while the per-day counters and flags go back to zero.
void UserData::__Init() {
  loginTime = DayClock::NowMs();
  tasks.Clear();
  taskPassOrdinaryLevel = ordinarylv;
  taskPlaySlotCount = playSlotCount;
  passDifficultyCount = 0;
  CreateTask();
  isGetHomeCoin = false;
  isSpendCoin = false;
  dailySock = 0;
}

// Only a later day than the last claim's: a stamp from a clock that ran ahead never pays again.
bool UserData::IsCanSignIn() const { return signDays <= 6 && DayClock::IsLaterDay(loginTime, signTime); }

std::string UserData::HouseKey(int32_t home, int32_t no) { return std::to_string(home) + "_" + std::to_string(no); }

// Null when the house is not built; BuildHouse relies on this to tell an upgrade from a new house.
_House* UserData::FindHouse(int32_t home, int32_t no) { return homeHouses.Find(HouseKey(home, no)); }

void UserData::BuildHouse(int32_t home, int32_t no, int32_t level) {
  if (_House* h = FindHouse(home, no)) {
    // An upgrade leaves puttime as it is, so coin production is not restarted.
    h->lv = level;
    return;
  }
  // A new house gets a puttime one hour ahead: built at 1000000 ms, it stores 4600000.
  homeHouses[HouseKey(home, no)] = _House{level, DayClock::NowMs() + home_house_putcoin};
}

bool UserData::IsHouseFirstGetCoin(int32_t home, int32_t no) const {
  return !houseFirstGetCoin.Contains(HouseKey(home, no));
}

void UserData::SetHouseFirstGetCoin(int32_t home, int32_t no) { houseFirstGetCoin.Add(HouseKey(home, no)); }

int32_t UserData::GetSkinPiece(int32_t id) const {
  const int32_t* n = skinPiece.Find(id);
  return n ? *n : -1;
}

bool UserData::IsCanGetTask() const {
  auto open = [this](int32_t id) { return !tasks.Contains(id); };
  auto todays = [this, &open](int32_t id) { return taskInfo.Contains(id) && open(id); };
  // Id 1 needs only to be unclaimed, so this is true right after a reset. Id 2 needs 15 levels
  // since the baseline: 40 against 25 qualifies, 39 does not. Ids 2, 4, 6 and 7 must also be among
  // today's offers.
  return open(1) || (todays(2) && ordinarylv - taskPassOrdinaryLevel >= 15) || (open(3) && playSlotCount > taskPlaySlotCount) ||
         (todays(4) && passDifficultyCount > 0) || (todays(6) && isGetHomeCoin) || (todays(7) && isSpendCoin) ||
         tasks.Count() == 4;
}

std::vector<std::string> UserData::ApplyRules(const RecordRules& rules) {
  std::vector<std::string> reset;
  const UserData d;
  auto count = [&rules](EmLvType m) { return rules.MapCount(m); };
  // A level past the last map keeps the player on the last map (what the results screen does at
  // the end of the levels), so a shorter map set never throws away progress.
  int nOrd = count(EmLvType::ORDINARY);
  // A count of 0 is skipped because it would give level -1. With 100 maps, a stored 100 becomes
  // 99.
  if (nOrd > 0 && ordinarylv >= nOrd) {
    ordinarylv = nOrd - 1;
    reset.push_back("ordinarylv");
  }
  // Boss and big-car progress may stand one past the last map: all of them played.
  int nBoss = count(EmLvType::BOSS);
  if (nBoss >= 0 && bosslv > nBoss) {
    bosslv = nBoss;
    reset.push_back("bosslv");
  }
  int nBig = count(EmLvType::BIGCAR);
  if (nBig >= 0 && bigcarlv > nBig) {
    bigcarlv = nBig;
    reset.push_back("bigcarlv");
  }
  // The current level must have a map; otherwise play goes on at the ordinary progress.
  int nCur = count(emlvt);
  // Runs after ordinarylv is corrected, since lv may fall back to it.
  if (nCur >= 0 && lv >= nCur) {
    emlvt = EmLvType::ORDINARY;
    lv = ordinarylv;
    reset.push_back("lv");
  }
  // The default home is not looked up, as setting it back to itself would change nothing yet be
  // reported.
  if (homeId != d.homeId && !rules.HomeExists(homeId)) {
    homeId = d.homeId;
    reset.push_back("homeId");
  }
  struct Slot {
    const char* name;
    int32_t UserData::*m;
  };
  for (Slot s : {Slot{"skincar", &UserData::skincar}, Slot{"skinscenery", &UserData::skinscenery},
                 Slot{"skinexhaust", &UserData::skinexhaust}, Slot{"skinrole", &UserData::skinrole}}) {
    // As with the home, only a skin that differs from the slot's default is checked.
    if (this->*s.m != d.*s.m && !rules.SkinExists(this->*s.m)) {
      this->*s.m = d.*s.m;
      reset.push_back(s.name);
    }
  }
  return reset;
}

}  // namespace unpark
