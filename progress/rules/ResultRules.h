#pragma once
// What the result window decides, on the record alone: the bars a won ordinary level advances, the
// coins paid on the way out (plain or multiplied by the ad), the skin a full bar gives, the
// challenge result and its extra star, and the next level. The window finds the table rows and
// passes them in, then shows what comes back. Coins are paid through the Wallet, which holds the
// record's coins.
#include "tables/EmLvType.h"

namespace unpark {

class UserData;
class MapConfig;
struct TSkin;
struct TOrdinaryLv;

namespace rules {

// One bar's move after a won ordinary level, from `from` to `to` out of `max`.
struct BarStep {
  bool shown = false;  // the bar has a row to fill
  int value = 0;       // the skin id, or the coins a full coin bar pays
  float from = 0, to = 0, max = 0;
  bool Full() const { return shown && to == max; }
};
struct Bars {
  BarStep skin, coin;
};

// A won ordinary level fills the skin bar (`skinRow`) and the coin bar (`coinRow`) one step each;
// either may be null (nothing left to fill). On the level the skin bar fills, a coin bar that started
// below full stays below full, so the two celebrations never come together.
Bars AdvanceBars(UserData& u, const TSkin* skinRow, const TOrdinaryLv* coinRow);

// The stars the window shows for a win: the better of this run and the stored challenge stars.
int StarsShown(const UserData& u, bool win, int star);

// The coins a won level pays as the window is left, times `multiple`: a boss or big-car level pays
// `lvCoin`; an ordinary level pays its coin bar (`coinRow`) once the bar is full, and the next bar
// starts; a challenge pays through StoreChallenge instead. Returns the coins paid.
int PayOut(UserData& u, int lvCoin, const TOrdinaryLv* coinRow, int multiple);
// The plain way on after a win: the skin bar of a skin waiting to be received starts again, and the
// level pays once.
int Continue(UserData& u, int lvCoin, const TOrdinaryLv* coinRow, int barSkinId);
// The ad's multiplier cell: the same payout, times the cell.
int ContinueMultiplied(UserData& u, int lvCoin, const TOrdinaryLv* coinRow, int multiple);

// The skin of a full skin bar is owned (and worn when `wear`); the bar starts again.
void TakeBarSkin(UserData& u, int skinId, bool wear);
// The skin bar's skin given by an ad: received if it was waiting, worn; the bar starts again.
void ReceiveBarSkinForAd(UserData& u, int skinId);

// Stores a challenge result: the first clear (stored stars 0, `stars` > 0) pays `firstClearCoin` and
// counts a pass; the best stars stay. Again with the same stars it changes nothing. Returns the
// coins paid.
int StoreChallenge(UserData& u, int stars, int firstClearCoin);
// The ad's extra star: a challenge won with 0-2 stars is stored with 3. `given` is false (and
// nothing changes) when no star is missing.
struct ExtraStar {
  bool given = false;
  int from = 0;  // the stars shown before
  int paid = 0;
};
ExtraStar AddExtraStar(UserData& u, int shownStars, int firstClearCoin);

// What the record does after a level, once the window has closed.
enum class Offer { None, Boss, Bigcar };
struct Next {
  Offer offer = Offer::None;  // the special level offered instead of starting a level
  int offerLv = -1;           // its level number, -1 when its map does not exist
  bool startGame = false;     // a level starts at once
  bool lastLevel = false;     // every ordinary level is done; the last one is played again
};
// Which special level, if any, comes after ordinary level `lv` (0-based, already advanced).
Offer SlotAfter(int lv);
// The next level (or the special one offered) after a level won or lost, from the maps that exist.
Next NextLevel(UserData& u, bool win, const MapConfig& maps);
// Back from challenge mode to the ordinary levels.
void BackToOrdinary(UserData& u);
// The player leaves a boss or rescue level for the ordinary ones: that level counts as done, so it
// is not offered again.
void LeaveSpecialLevel(UserData& u);

}  // namespace rules
}  // namespace unpark
