#pragma once
// What the home city decides, on the record alone: building and upgrading houses, when a house is
// ready, collecting one house and collecting every ready house at once. Coins are credited (and
// saved) when the rule decides; a coin flight on screen only shows them.
#include <cstdint>
#include <vector>

namespace unpark {

class CsvManager;
class UserData;
struct THomeHouse;

namespace rules {

constexpr int64_t kHomePeriodMs = 3600000;  // a house produces once an hour
constexpr int kHomeMaxLevel = 4;            // the last level is paid by a rewarded ad
constexpr int kHomeCities = 5;
constexpr int kHomePlots = 4;

// The level of house `no` of city `homeId`; 0 when not built.
int HouseLevel(UserData& u, int homeId, int no);

enum class BuildPay { Coins, Ad };
enum class BuildResult { Built, TooFewCoins, NoRow, AtMax, WrongPay };
// Builds house `no` or takes it one level up. Coins come through the wallet, except the last level,
// which a watched ad pays (`pay` must say which); the row's experience is added.
BuildResult Build(UserData& u, const CsvManager& t, int homeId, int no, BuildPay pay);
// How the next level of the house is paid (Ad for the last), or AtMax / NoRow.
BuildResult NextPay(UserData& u, const CsvManager& t, int homeId, int no, BuildPay* pay);

// The badge's fill: 1 when ready, else the share of the hour gone (0 while the time lies more than
// an hour ahead, as after the clock was turned back).
float BadgeFill(UserData& u, int homeId, int no, int64_t now);
// A house pays only when now >= its production time, so turning the clock back never pays early.
bool IsReady(UserData& u, int homeId, int no, int64_t now);
// Production times more than an hour ahead (the clock was turned back) start a fresh hour from
// now, without paying; returns how many were reset.
int ResetFutureTimes(UserData& u, int64_t now);

struct Collect {
  int coins = 0;    // credited
  int flying = 0;   // coins to show flying (level + 2, at most 8)
  bool reset = false;  // a time far ahead was put back, nothing paid
};
// Collects one house: credits its coins through the wallet and starts its next hour.
Collect CollectHouse(UserData& u, const CsvManager& t, int homeId, int no, int64_t now);

struct CollectAll {
  int coins = 0;  // what the button shows and a watched ad pays
  int count = 0;  // coins to fly, 3..8
};
// The ready houses of every city, as the collect-all button counts them.
CollectAll CountAll(UserData& u, const CsvManager& t, int64_t now);
// The ad was watched: credits the sum and starts every counted house's next hour, at once.
CollectAll CollectAllHouses(UserData& u, const CsvManager& t, int64_t now);

// Cities in the order they unlock: home id and the home level that unlocks it.
struct CityUnlock {
  int homeId = 0;
  int level = 0;
};
std::vector<CityUnlock> Cities(const CsvManager& t);
int HomeLevel(const UserData& u);
// Chooses a city; false when it is not unlocked yet (nothing changes).
bool SelectCity(UserData& u, const CsvManager& t, int homeId);

}  // namespace rules
}  // namespace unpark
