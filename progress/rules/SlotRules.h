#pragma once
// What the slot machine decides, on the record alone: the price of a spin, paying it, the draw
// (with the tutorial's fixed first spins), the reels that show the prize, and recording the prize
// the moment it is drawn, so that quitting mid-spin loses nothing already paid for.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "progress/rules/SkinRewardRules.h"

namespace unpark {

class CsvManager;
class UserData;

namespace rules {

constexpr int kSlotFirstPrice = 200;  // the first paid spin of a UTC day
constexpr int kSlotPrice = 400;       // every further one that day
constexpr int kSlotSymbols = 9;       // symbol 0 is the coin
constexpr int kSlotNoSymbolPrize = 6; // a pedestrian piece: no reel symbol shows it
constexpr int kSlotSecondSpinSkin = 1002;

// The prize table and the lottery skins, as the machine reads them.
struct SlotPrizes {
  std::vector<int> rates, gold;            // by prize id 0, 1, ...
  std::vector<std::pair<int, int>> skins;  // lottery skins: id, rarity, in table order
  static SlotPrizes FromTables(const CsvManager& t);
  int TotalWeight() const;
};

// What the table must satisfy for the machine to show every prize it draws; empty when it does.
std::vector<std::string> SlotTableProblems(const CsvManager& t);

struct SlotPrice {
  bool ticket = false;      // a ticket pays
  int coins = 0;            // otherwise these coins
  bool firstOfDay = false;  // the day's cheaper first spin
};
SlotPrice SlotPriceOf(const UserData& u);
// Pays one spin: a ticket when there is one, else the day's coin price through the wallet (and
// the day's first paid spin is marked). False, and nothing changes, when coins are too few.
bool PayForSpin(UserData& u);

struct SlotPrize {
  int id = 0;    // 0..2 coins by tier, 3.. a skin piece of kind id - 2
  int gold = 0;  // coins paid (coin prizes)
  SkinReward skin;  // skinId 0 for a coin prize; kept already when it is a skin
  std::array<int, 3> reels{};          // the symbol each reel stops on
  std::array<bool, 3> twinkle{};       // reels whose symbol pulses as the prize shows
};

// The reel symbol that shows a skin of this kind and rarity; -1 for none.
int SlotSkinSymbol(int skinId, int rarity);
// Draws the prize of one spin and records it at once: coins credited through the wallet, a skin
// piece kept, the spin counted. `rnd(lo, hi)` draws from lo to hi - 1.
SlotPrize DrawAndRecord(UserData& u, const SlotPrizes& t, bool tutorialPending,
                        const std::function<int(int, int)>& rnd);

}  // namespace rules
}  // namespace unpark
