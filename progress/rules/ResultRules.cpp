/*
 * Moves the record on from a finished level, with `emlvt` choosing which rules apply to `lv`.
 * AdvanceBars has to run before the payout, since an ordinary level pays only when the stored coin
 * count has reached its row's count. The payout in turn comes before NextLevel, which can switch a
 * won special level back to ordinary and so change what PayOut would pay. `ordinarylv`, `bigcarlv`
 * and `bosslv` hold each kind's place while `lv` is the level in play.
 */
#include "progress/rules/ResultRules.h"

#include <algorithm>

#include "board/GameModel.h"
#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"

namespace unpark::rules {

namespace {
void Pay(int coins) { Wallet::Credit(Currency::Coin, coins); }
}  // namespace

Bars AdvanceBars(UserData& u, const TSkin* skinRow, const TOrdinaryLv* coinRow) {
  Bars b;
  if (skinRow && skinRow->count > 0) {
    b.skin = {true, skinRow->id, u.resultSkinCount, std::min(u.resultSkinCount + 1, skinRow->count), skinRow->count};
    u.resultSkinCount = b.skin.to;
  }
  if (coinRow && coinRow->count > 0) {
    const float cur = u.resultCoinCount, max = float(coinRow->count);
    float step = 1;
    // Half the remaining gap keeps the coin bar short of full: at 4 of 5 it stops at 4.5, and the
    // next win's full step is capped at 5. A bar already at its maximum gets a step of 0 and stays
    // full.
    if (b.skin.Full() && cur + 1 >= max) step = (max - cur) * 0.5f;
    b.coin = {true, coinRow->coin, cur, std::min(cur + step, max), max};
    u.resultCoinCount = b.coin.to;
    u.resultCoinId = coinRow->id;
  }
  return b;
}

int StarsShown(const UserData& u, bool win, int star) {
  return win ? std::max(star, u.GetDifficultyStar(u.lv)) : 0;
}

int PayOut(UserData& u, int lvCoin, const TOrdinaryLv* coinRow, int multiple) {
  int paid = 0;
  switch (u.emlvt) {
    case EmLvType::BIGCAR:
    case EmLvType::BOSS:
      paid = MulSaturated(lvCoin, multiple);
      break;
    case EmLvType::ORDINARY:
      // Exact float equality works because AdvanceBars caps the count with min, which stores
      // exactly `max` when the bar fills. The row must be the one the bar was advanced with.
      if (coinRow && u.resultCoinCount == float(coinRow->count)) {
        u.resultCoinId = AddSaturated(u.resultCoinId, 1);
        // Emptying the bar also stops a second call from paying the same full bar again.
        u.resultCoinCount = 0;
        paid = MulSaturated(coinRow->coin, multiple);
      }
      break;
    case EmLvType::DIFFICULTY:
      break;
  }
  paid = std::max(0, paid);
  Pay(paid);
  return paid;
}

int Continue(UserData& u, int lvCoin, const TOrdinaryLv* coinRow, int barSkinId) {
  if (u.notSkins.Contains(barSkinId)) u.resultSkinCount = 0;
  return PayOut(u, lvCoin, coinRow, 1);
}

int ContinueMultiplied(UserData& u, int lvCoin, const TOrdinaryLv* coinRow, int multiple) {
  return PayOut(u, lvCoin, coinRow, multiple);
}

void TakeBarSkin(UserData& u, int skinId, bool wear) {
  u.AddSkin(skinId);
  if (wear) {
    // The new mark is cleared only when the skin is put on.
    u.RemoveNewMark(skinId);
    u.SetCurSkin(skinId);
  }
  u.resultSkinCount = 0;
}

void ReceiveBarSkinForAd(UserData& u, int skinId) {
  u.AddReceiveSkin(skinId);
  u.SetCurSkin(skinId);
  u.resultSkinCount = 0;
}

int StoreChallenge(UserData& u, int stars, int firstClearCoin) {
  const int old = u.GetDifficultyStar(u.lv);
  int paid = 0;
  // Only a stored 0 counts as a first clear: a negative value is a locked level, and 1 or more has
  // been paid before.
  if (old == 0 && stars > 0) {
    paid = std::max(0, firstClearCoin);
    Pay(paid);
    u.passDifficultyCount = AddSaturated(u.passDifficultyCount, 1);
  }
  u.SetDifficultyStar(u.lv, std::max(old, stars));
  return paid;
}

ExtraStar AddExtraStar(UserData& u, int shownStars, int firstClearCoin) {
  if (shownStars < 0 || shownStars > 2) return {};
  // With 2 stars already stored this raises them to 3 and pays 0; the first-clear coins come only
  // if the stored value is still 0.
  return {true, shownStars, StoreChallenge(u, 3, firstClearCoin)};
}

Offer SlotAfter(int lv) {
  if (lv < GameModel::lvstart_boss) return Offer::None;
  int d = lv - GameModel::lvstart_boss;
  // Tested before Boss because each of these levels is also a multiple of the boss interval. If
  // the intervals were 5 and 3, d = 15 would give Bigcar and d = 0, 5 or 10 Boss.
  if (d > 0 && d % (GameModel::lvinterval_boss * GameModel::lvinterval_bigcar) == 0) return Offer::Bigcar;
  if (d % GameModel::lvinterval_boss == 0) return Offer::Boss;
  return Offer::None;
}

Next NextLevel(UserData& u, bool win, const MapConfig& maps) {
  Next next;
  if (win) u.lv = AddSaturated(u.lv, 1);
  switch (u.emlvt) {
    case EmLvType::ORDINARY: {
      // The level after the last map is never a missing map: the last one is played again, and
      // no special level is offered for a slot that was not reached.
      if (win && !maps.FindMapWithTypeIdx(EmLvType::ORDINARY, u.lv)) {
        u.lv = std::max(0, u.lv - 1);
        u.ordinarylv = u.lv;
        next.lastLevel = true;
        next.startGame = true;
        break;
      }
      u.ordinarylv = u.lv;
      Offer slot = win ? SlotAfter(u.lv) : Offer::None;
      if (slot != Offer::None) {
        next.offer = slot;
        int idx = slot == Offer::Bigcar ? u.bigcarlv : u.bosslv;
        EmLvType mode = slot == Offer::Bigcar ? EmLvType::BIGCAR : EmLvType::BOSS;
        // The record stays in ordinary mode here; the special level is only reported. When its map
        // is missing, `offer` stays set but `offerLv` is -1 and `startGame` is true.
        if (const MapTile* m = maps.FindMapWithTypeIdx(mode, idx)) {
          next.offerLv = m->lv;
        } else {
          // Every special level of that kind is done: the ordinary levels go on.
          next.startGame = true;
        }
        break;
      }
      next.startGame = true;
      break;
    }
    case EmLvType::BIGCAR:
    case EmLvType::BOSS:
      // `lv` was advanced above, so the counter stored here points at the next special level.
      // After a loss mode and `lv` stay put, and the same level starts again.
      if (win) {
        (u.emlvt == EmLvType::BIGCAR ? u.bigcarlv : u.bosslv) = u.lv;
        u.emlvt = EmLvType::ORDINARY;
        u.lv = u.ordinarylv;
      }
      next.startGame = true;
      break;
    case EmLvType::DIFFICULTY:
      // A lost challenge restarts at once; a won one starts nothing and leaves the record in
      // challenge mode.
      next.startGame = !win;
      break;
  }
  return next;
}

void BackToOrdinary(UserData& u) {
  u.emlvt = EmLvType::ORDINARY;
  u.lv = u.ordinarylv;
}

void LeaveSpecialLevel(UserData& u) {
  // The counters must move first, as BackToOrdinary overwrites the mode that these tests read.
  if (u.emlvt == EmLvType::BIGCAR) u.bigcarlv = AddSaturated(u.bigcarlv, 1);
  if (u.emlvt == EmLvType::BOSS) u.bosslv = AddSaturated(u.bosslv, 1);
  BackToOrdinary(u);
}

}  // namespace unpark::rules
