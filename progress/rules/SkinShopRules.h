#pragma once
// What the skin shop decides, on the record alone: how an entry stands, buying with coins (through
// the wallet), receiving an earned skin after an ad, equipping, the lists' groups and columns, and
// which equipped skins changed while the window was open.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace unpark {

class CsvManager;
class UserData;
struct TSkin;

namespace rules {

enum class SkinEntry { Equipped, Owned, EarnedByAd, Coins, NotSold, LevelBar, Lottery };
SkinEntry SkinEntryOf(const UserData& u, const TSkin& row);

enum class SkinBuy { Bought, TooFewCoins, NotForCoins, AlreadyOwned };
// A coin skin: its price through the wallet; then owned and marked new.
SkinBuy BuySkin(UserData& u, const TSkin& row);
// An earned skin whose ad was watched: owned. False when it was not waiting.
bool ReceiveSkin(UserData& u, int skinId);
// Wears an owned skin in its kind's slot and clears its new mark. False when it is not owned.
bool EquipSkin(UserData& u, int skinId);

// The four equipped skins: car, scenery, exhaust, pedestrian.
std::array<int, 4> Equipped(const UserData& u);
// The equipped skins that differ from `before`, in slot order.
std::vector<int> ChangedSkins(const std::array<int, 4>& before, const UserData& u);

// A page's groups: modes 2, 1, 3, 4 in that order, each with its rows; empty groups left out.
struct SkinGroup {
  int mode = 0;
  std::vector<std::shared_ptr<const TSkin>> rows;
};
std::vector<SkinGroup> SkinGroups(const CsvManager& t, int kind);
// The columns (0..2) of a row holding `count` entries: a lone entry sits in the middle.
std::vector<int> RowColumns(int count);
// Which tabs (1..4) show a red dot: those with a skin marked new.
std::array<bool, 5> TabDots(const UserData& u);

}  // namespace rules
}  // namespace unpark
