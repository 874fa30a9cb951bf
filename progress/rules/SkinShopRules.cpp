/*
 * Shop decisions that read and change the player record without touching any window. An entry's
 * state, a purchase, an ad reward and equipping all rest on the same ownership lists in UserData.
 * A window can take Equipped before it opens and pass that array to ChangedSkins afterwards to
 * learn which slots differ.
 */
#include "progress/rules/SkinShopRules.h"

#include <cmath>

#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"

namespace unpark::rules {

SkinEntry SkinEntryOf(const UserData& u, const TSkin& row) {
  // The first match wins, so the row's mode counts only for a skin that is neither worn, owned nor
  // waiting for its ad.
  if (u.IsCurSkin(row.id)) return SkinEntry::Equipped;
  if (u.IsReceiveSkin(row.id)) return SkinEntry::Owned;
  if (u.IsNotReceiveSkin(row.id)) return SkinEntry::EarnedByAd;
  switch (row.mode) {
    case 1: return SkinEntry::Coins;
    case 3: return SkinEntry::LevelBar;
    case 4: return SkinEntry::Lottery;
    default: return SkinEntry::NotSold;
  }
}

SkinBuy BuySkin(UserData& u, const TSkin& row) {
  if (u.IsReceiveSkin(row.id)) return SkinBuy::AlreadyOwned;
  if (row.mode != 1) return SkinBuy::NotForCoins;
  // A negative count becomes 0 and a fraction rounds to the nearest coin, so 99.6 costs 100.
  int price = int(std::lround(std::max(0.0f, row.count)));
  // Payment comes before AddSkin, so a refused spend leaves the skin unowned. A price of 0 skips
  // the wallet.
  if (price > 0 && !Wallet::Spend(Currency::Coin, price, "skin")) return SkinBuy::TooFewCoins;
  u.AddSkin(row.id);
  return SkinBuy::Bought;
}

bool ReceiveSkin(UserData& u, int skinId) {
  if (!u.IsNotReceiveSkin(skinId)) return false;
  u.AddReceiveSkin(skinId);
  return true;
}

bool EquipSkin(UserData& u, int skinId) {
  if (!u.IsReceiveSkin(skinId)) return false;
  u.RemoveNewMark(skinId);
  u.SetCurSkin(skinId);
  return true;
}

std::array<int, 4> Equipped(const UserData& u) { return {u.skincar, u.skinscenery, u.skinexhaust, u.skinrole}; }

std::vector<int> ChangedSkins(const std::array<int, 4>& before, const UserData& u) {
  std::vector<int> out;
  auto now = Equipped(u);
  for (size_t i = 0; i < 4; ++i)
    if (now[i] != before[i]) out.push_back(now[i]);
  return out;
}

std::vector<SkinGroup> SkinGroups(const CsvManager& t, int kind) {
  std::vector<SkinGroup> out;
  for (int mode : {2, 1, 3, 4}) {
    SkinGroup g{mode, t.FindModeSkinAll(kind, mode)};
    if (!g.rows.empty()) out.push_back(std::move(g));
  }
  return out;
}

std::vector<int> RowColumns(int count) {
  if (count >= 3) return {0, 1, 2};
  if (count == 2) return {0, 1};
  if (count == 1) return {1};
  return {};
}

std::array<bool, 5> TabDots(const UserData& u) {
  std::array<bool, 5> dots{};
  for (int id : u.newMarks) {
    // The thousands digit is the tab: 2003 gives 2. Index 0 stays unused.
    int tab = id / 1000;
    if (tab >= 1 && tab <= 4) dots[size_t(tab)] = true;
  }
  return dots;
}

}  // namespace unpark::rules
