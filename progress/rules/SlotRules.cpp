/*
 * Prices, draws and records slot spins. The tables become a SlotPrizes, PayForSpin takes the
 * ticket or coins, and DrawAndRecord picks a prize, stores it in the record and then derives the
 * reels from it. The reels therefore follow the prize and never decide it. Randomness comes in
 * through a callback whose upper bound is exclusive.
 */
#include "progress/rules/SlotRules.h"

#include <algorithm>

#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"

namespace unpark::rules {

SlotPrizes SlotPrizes::FromTables(const CsvManager& t) {
  SlotPrizes s;
  auto slots = t.FindSlotData();
  // Prize ids run from 0 without gaps; the first gap ends the table.
  for (int id = 0;; ++id) {
    const auto* row = slots.Find(id);
    if (!row) break;
    // A negative rate counts as 0, since it would make the running sum in Draw go backwards. The
    // id still takes its place, because rates and gold are indexed by prize id.
    s.rates.push_back(std::max(0, (*row)[0]));
    s.gold.push_back((*row)[1]);
  }
  for (const auto& [id, quality] : t.FindSlotSkinData()) s.skins.push_back({id, quality});
  return s;
}

int SlotPrizes::TotalWeight() const {
  int sum = 0;
  for (int r : rates) sum += r;
  return sum;
}

std::vector<std::string> SlotTableProblems(const CsvManager& t) {
  std::vector<std::string> out;
  auto slots = t.FindSlotData();
  // Counts the unbroken ids from 0, the same range that FromTables reads.
  int run = 0;
  while (slots.Find(run)) ++run;
  for (const auto& [id, row] : slots)
    if (row[0] < 0) out.push_back("config/slot: prize id " + std::to_string(id) + " has a negative rate");
  if (const auto* none = slots.Find(kSlotNoSymbolPrize); none && (*none)[0] > 0)
    out.push_back("config/slot: prize id 6 has rate " + std::to_string((*none)[0]) +
                  "; no reel symbol shows a pedestrian piece, so its rate must be 0");
  if (run > 0 && SlotPrizes::FromTables(t).TotalWeight() <= 0) out.push_back("config/slot: every rate is 0");
  return out;
}

SlotPrice SlotPriceOf(const UserData& u) {
  SlotPrice p;
  // A ticket goes first and leaves coins at 0, so a ticket spin does not use up the day's cheaper
  // price.
  if (u.ticket > 0) {
    p.ticket = true;
    return p;
  }
  p.firstOfDay = u.IsClickSlotBuyBtnFirst();
  p.coins = p.firstOfDay ? kSlotFirstPrice : kSlotPrice;
  return p;
}

bool PayForSpin(UserData& u) {
  SlotPrice p = SlotPriceOf(u);
  if (p.ticket) return Wallet::Spend(Currency::Ticket, 1, "slot");
  if (!Wallet::Spend(Currency::Coin, p.coins, "slot")) return false;
  // Marked only after the coins are gone; a refused spend keeps the first-spin price available.
  u.SetClickSlotBuyBtnTime();
  return true;
}

int SlotSkinSymbol(int skinId, int rarity) {
  switch (skinId / 1000) {
    case 1: return rarity == 0 ? 7 : 8;
    case 2: return rarity == 0 ? 3 : 4;
    case 3: return rarity == 0 ? 5 : 6;
    default: return -1;
  }
}

namespace {

// Picks an id by weight. With rates 50, 30, 20 the total is 100; x = 60 is not below 50 but is
// below 80, so id 1 is drawn. An id with rate 0 adds nothing to the sum and is passed over.
int Draw(const SlotPrizes& t, const std::function<int(int, int)>& rnd) {
  int total = t.TotalWeight();
  if (total <= 0) return 0;
  int x = rnd(0, total), sum = 0;
  for (size_t i = 0; i < t.rates.size(); ++i) {
    sum += t.rates[i];
    if (x < sum) return int(i);
  }
  // Reached only if rnd returns total or more.
  return int(t.rates.size()) - 1;
}

int Gold(const SlotPrizes& t, int id) { return id >= 0 && size_t(id) < t.gold.size() ? t.gold[size_t(id)] : 0; }

void SetReels(SlotPrize& p, const std::function<int(int, int)>& rnd) {
  switch (p.id) {
    case 0: {
      // One coin and two other symbols, which may be equal. With c = 1 the reels show s1, 0, s2
      // and only the middle one twinkles.
      int s1 = rnd(1, kSlotSymbols), s2 = rnd(1, kSlotSymbols), c = rnd(0, 3);
      int others[2] = {s1, s2}, k = 0;
      for (int r = 0; r < 3; ++r) {
        p.twinkle[size_t(r)] = r == c;
        p.reels[size_t(r)] = r == c ? 0 : others[k++];
      }
      break;
    }
    case 1: {
      int s = rnd(1, kSlotSymbols), c = rnd(0, 3);
      for (int r = 0; r < 3; ++r) {
        // Two coins and one other symbol: c = 0 puts the odd symbol on reel 2, c = 2 on reel 0.
        bool odd = r == 2 - c;
        p.reels[size_t(r)] = odd ? s : 0;
        p.twinkle[size_t(r)] = !odd;
      }
      break;
    }
    case 2:
      p.reels = {0, 0, 0};
      p.twinkle = {true, true, true};
      break;
    default: {
      int sym = SlotSkinSymbol(p.skin.skinId, p.skin.rarity);
      p.reels = {sym, sym, sym};
      p.twinkle = {true, true, true};
    }
  }
}

}  // namespace

SlotPrize DrawAndRecord(UserData& u, const SlotPrizes& t, bool tutorialPending,
                        const std::function<int(int, int)>& rnd) {
  SlotPrize p;
  int skinId = 0, rare = 0;
  if (u.playSlotCount == 0 && tutorialPending) {
    p.id = 2;
  } else if (u.playSlotCount == 1) {
    // The second spin is fixed whether or not the tutorial is still pending.
    p.id = 3;
    skinId = kSlotSecondSpinSkin;
  } else {
    p.id = Draw(t, rnd);
    if (p.id >= 3) {
      std::vector<std::pair<int, int>> pool;
      // Prize id 3 takes skins 1000 to 1999, id 4 the next thousand. Owned skins, those with all
      // their pieces and those without a reel symbol stay out of the pool.
      for (const auto& [id, q] : t.skins)
        if (id / 1000 == p.id - 2 && !u.IsReceiveSkin(id) && u.GetSkinPiece(id) < SkinReward::PiecesFor(q) &&
            SlotSkinSymbol(id, q) >= 0)
          pool.push_back({id, q});
      if (pool.empty()) {
        p.id = 1;  // no skin of that kind left to win: the middle coin tier instead
      } else {
        auto pick = pool[size_t(std::clamp(rnd(0, int(pool.size())), 0, int(pool.size()) - 1))];
        skinId = pick.first;
        rare = pick.second;
      }
    }
  }
  // Tested after the draw because an empty pool has turned a skin prize into id 1.
  if (p.id < 3) {
    p.gold = Gold(t, p.id);
    Wallet::Credit(Currency::Coin, p.gold);
  } else {
    p.skin = SkinReward::Open(&u, skinId, rare, 0);
    p.skin.Keep(u);
  }
  // Stops at INT32_MAX, as overflow would be undefined and a wrap to 0 would bring back the fixed
  // spins.
  u.playSlotCount = u.playSlotCount < INT32_MAX ? u.playSlotCount + 1 : u.playSlotCount;
  SetReels(p, rnd);
  return p;
}

}  // namespace unpark::rules
