/*
 * Keeps each house's level and `puttime`, the moment it may next pay; collecting moves that moment
 * to an hour after `now`. Build goes through NextPay, so the level limit, the missing row and the
 * kind of payment are decided in one place before anything is spent. Collecting all runs the same
 * ready filter twice, once to sum and once to list the houses, so both passes need the same `now`.
 */
#include "progress/rules/HomeRules.h"

#include <algorithm>

#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"

namespace unpark::rules {

namespace {
// Only the upper end is guarded, so callers clamp `b` to 0 or more first.
int AddSat(int a, int b) { return b > 0 && a > INT32_MAX - b ? INT32_MAX : a + b; }
}  // namespace

int HouseLevel(UserData& u, int homeId, int no) {
  const _House* h = u.FindHouse(homeId, no);
  return h ? std::max(0, h->lv) : 0;
}

BuildResult NextPay(UserData& u, const CsvManager& t, int homeId, int no, BuildPay* pay) {
  int lv = HouseLevel(u, homeId, no);
  // With a top level of 4, houses at 0 to 2 need coins next, a house at 3 needs the ad, and 4
  // stops here.
  if (lv >= kHomeMaxLevel) return BuildResult::AtMax;
  if (!t.FindHomeHouse(homeId, no, lv + 1)) return BuildResult::NoRow;
  *pay = lv + 1 == kHomeMaxLevel ? BuildPay::Ad : BuildPay::Coins;
  // Built here only says that the next level can be had and `pay` is filled in; the record has not
  // changed.
  return BuildResult::Built;
}

BuildResult Build(UserData& u, const CsvManager& t, int homeId, int no, BuildPay pay) {
  BuildPay need = BuildPay::Coins;
  if (BuildResult r = NextPay(u, t, homeId, no, &need); r != BuildResult::Built) return r;
  if (pay != need) return BuildResult::WrongPay;
  int lv = HouseLevel(u, homeId, no) + 1;
  // NextPay has already found this same row, so it is used without a null test.
  auto row = t.FindHomeHouse(homeId, no, lv);
  if (pay == BuildPay::Coins && row->upcoin > 0 && !Wallet::Spend(Currency::Coin, row->upcoin, "home"))
    return BuildResult::TooFewCoins;
  // Experience and level change only after the coins are spent, so a refused payment leaves the
  // house as it was.
  u.homeExps = AddSat(u.homeExps, std::max(0, row->exp));
  u.BuildHouse(homeId, no, lv);
  return BuildResult::Built;
}

float BadgeFill(UserData& u, int homeId, int no, int64_t now) {
  const _House* h = u.FindHouse(homeId, no);
  if (!h || h->lv < 1) return 0;
  if (now >= h->puttime) return 1;
  // With 900000 ms still to go the fill is 1 - 900000 / 3600000 = 0.75.
  double f = 1 - double(h->puttime - now) / double(kHomePeriodMs);
  return f < 0 ? 0.0f : float(f);  // more than an hour ahead: the next tap resets it
}

bool IsReady(UserData& u, int homeId, int no, int64_t now) {
  const _House* h = u.FindHouse(homeId, no);
  if (!h || h->lv < 1) return false;
  return now >= h->puttime;
}

int ResetFutureTimes(UserData& u, int64_t now) {
  int n = 0;
  for (auto& [key, h] : u.homeHouses)
    if (h.lv >= 1 && h.puttime - now > kHomePeriodMs) {
      h.puttime = now + kHomePeriodMs;
      ++n;
    }
  return n;
}

Collect CollectHouse(UserData& u, const CsvManager& t, int homeId, int no, int64_t now) {
  Collect c;
  _House* h = u.FindHouse(homeId, no);
  if (!h || h->lv < 1) return c;
  auto row = t.FindHomeHouse(homeId, no, h->lv);
  if (!row) return c;
  if (!IsReady(u, homeId, no, now)) {
    if (h->puttime - now > kHomePeriodMs) {
      h->puttime = now + kHomePeriodMs;  // the clock went back: start a fair hour, pay nothing
      c.reset = true;
    }
    return c;
  }
  h->puttime = now + kHomePeriodMs;
  u.SetHouseFirstGetCoin(homeId, no);
  u.isGetHomeCoin = true;
  c.coins = std::max(0, row->putcoin);
  // Level 1 shows 3 coins and level 4 shows 6.
  c.flying = std::min(8, h->lv + 2);
  Wallet::Credit(Currency::Coin, c.coins);
  return c;
}

namespace {
// Every table row whose house is built at exactly that level and ready at `now`.
template <typename F>
void EachReady(UserData& u, const CsvManager& t, int64_t now, F f) {
  auto rows = t.GetCsvFileDatas<THomeHouse>();
  if (!rows) return;
  for (const auto& [id, row] : *rows) {
    const _House* h = u.FindHouse(row->homeId, row->no);
    // Rows for the house's other levels drop out here, so it is counted at its current level only.
    if (!h || h->lv != row->lv) continue;
    if (now < h->puttime) continue;
    f(*row);
  }
}
}  // namespace

CollectAll CountAll(UserData& u, const CsvManager& t, int64_t now) {
  CollectAll a;
  EachReady(u, t, now, [&](const THomeHouse& row) {
    a.coins = AddSat(a.coins, std::max(0, row.putcoin));
    // A level 1 house gives max(0 + 1, 3) = 3, and a level 2 house after it max(3 + 2, 4) = 5. The
    // clamp below makes the count 3 even when no house is ready.
    a.count = std::max(a.count + row.lv, row.lv + 2);
  });
  a.count = std::clamp(a.count, 3, 8);
  return a;
}

CollectAll CollectAllHouses(UserData& u, const CsvManager& t, int64_t now) {
  // The sum must be taken before any time moves, because a house whose hour has restarted no
  // longer passes EachReady.
  CollectAll a = CountAll(u, t, now);
  // With nothing to pay, the times stay as they are, even for ready houses whose rows pay 0.
  if (a.coins <= 0) return a;
  std::vector<std::pair<int, int>> ready;
  EachReady(u, t, now, [&](const THomeHouse& row) { ready.push_back({row.homeId, row.no}); });
  for (const auto& [home, no] : ready)
    if (_House* h = u.FindHouse(home, no)) h->puttime = now + kHomePeriodMs;
  Wallet::Credit(Currency::Coin, a.coins);
  return a;
}

std::vector<CityUnlock> Cities(const CsvManager& t) {
  std::vector<CityUnlock> out;
  auto rows = t.GetCsvFileDatas<THomeUplv>();
  if (!rows) return out;
  for (const auto& [id, row] : *rows)
    if (row->unhomeId != 0) out.push_back({row->unhomeId, row->lv});
  return out;
}

int HomeLevel(const UserData& u) {
  int lv = 0, pr = 0, span = 0;
  u.GetHomeLvexp(lv, pr, span);
  return lv;
}

bool SelectCity(UserData& u, const CsvManager& t, int homeId) {
  int lv = HomeLevel(u);
  for (const CityUnlock& c : Cities(t))
    if (c.homeId == homeId && lv >= c.level) {
      u.homeId = homeId;
      return true;
    }
  return false;
}

}  // namespace unpark::rules
