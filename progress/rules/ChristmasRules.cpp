/*
 * Sells the sock shop's rows and works out the season's countdown and the daily sock bar. The
 * first positive reward of a row decides its kind, and that kind selects the limit, the remaining
 * count and what a purchase grants. Buying checks stock, then takes the socks, then grants, so a
 * refused payment leaves quotas and rewards untouched.
 */
#include "progress/rules/ChristmasRules.h"

#include <algorithm>

#include "board/GameModel.h"
#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "progress/rules/SkinRewardRules.h"
#include "tables/TableRecords.h"

namespace unpark::rules {

SockRowKind SockRowKindOf(const ChristmasData& row) {
  // The order matters when several rewards are set: a row with both coin and skin counts as Coin.
  if (row.coin > 0) return SockRowKind::Coin;
  if (row.ticket > 0) return SockRowKind::Ticket;
  if (row.skin > 0) return SockRowKind::Skin;
  return SockRowKind::None;
}

bool SockRowSoldOut(const UserData& u, const ChristmasData& row) {
  switch (SockRowKindOf(row)) {
    case SockRowKind::Coin: return u.christmasQuotaCoin >= row.quotaCount;
    case SockRowKind::Ticket: return u.christmasQuotaTicket >= row.quotaCount;
    case SockRowKind::Skin: return u.IsReceiveSkin(row.skin);
    case SockRowKind::None: return true;
  }
  return true;
}

int32_t SockRowRemaining(const UserData& u, const ChristmasData& row) {
  switch (SockRowKindOf(row)) {
    case SockRowKind::Coin: return std::max(0, row.quotaCount - u.christmasQuotaCoin);
    case SockRowKind::Ticket: return std::max(0, row.quotaCount - u.christmasQuotaTicket);
    // A skin row gives 0 even while it can still be bought, so use SockRowSoldOut to test for
    // stock.
    default: return 0;
  }
}

SockBuy BuySockRow(UserData& u, const ChristmasData& row, int32_t rarity) {
  if (SockRowSoldOut(u, row)) return SockBuy::SoldOut;
  if (!Wallet::Spend(Currency::Sock, row.needSock, "christmas")) return SockBuy::NotEnough;
  switch (SockRowKindOf(row)) {
    case SockRowKind::Coin:
      // Counts purchases, not coins, and the counter is shared by all coin rows.
      u.christmasQuotaCoin = AddSaturated(u.christmasQuotaCoin, 1);
      Wallet::Credit(Currency::Coin, row.coin);
      return SockBuy::Coin;
    case SockRowKind::Ticket:
      u.christmasQuotaTicket = AddSaturated(u.christmasQuotaTicket, 1);
      Wallet::Credit(Currency::Ticket, row.ticket);
      return SockBuy::Ticket;
    // Only Skin gets here, because a row of kind None was already turned away as sold out.
    default:
      // Owned as the socks go, not when the reward window answers.
      SkinReward::Open(&u, row.skin, rarity, 1);
      return SockBuy::Skin;
  }
}

TimeLeft SeasonTimeLeft(int64_t endLocalMs, int64_t nowLocalMs) {
  constexpr int64_t kDay = 86400000, kHour = 3600000;
  // Rounds down to the start of the day, also for negative times, where plain division would round
  // toward zero: -1 gives day -1.
  int64_t today = (nowLocalMs >= 0 ? nowLocalMs / kDay : -((-nowLocalMs + kDay - 1) / kDay)) * kDay;
  // Measured from the start of today, so the result stays the same all day. An end at day 10,
  // 12:00, seen on day 8 at 20:00, leaves 2 days and 12 hours.
  int64_t t = endLocalMs - today;
  if (t <= 0) return {};
  return {t / kDay, (t % kDay) / kHour};
}

std::string SeasonSubtitle(const TimeLeft& t, const std::string& label) {
  if (t.days <= 0 && t.hours <= 0) return "";
  std::string s = "(" + label + ":";
  if (t.days >= 1) s += std::to_string(t.days) + "D";
  // The space is added even when one part is missing: 2 days and 0 hours end in "2D )".
  s += " ";
  if (t.hours >= 1) s += std::to_string(t.hours) + "H";
  return s + ")";
}

float DailySockFill(const UserData& u) {
  return std::clamp(float(u.dailySock) / float(GameModel::christams_dailySock), 0.0f, 1.0f);
}

}  // namespace unpark::rules
