#pragma once
// The seven-step sign-in calendar on the record: which step is next, what it pays, and the claim.
// A step can be claimed once per UTC day of the day-change reset, whatever the device clock did.
#include <array>
#include <cstdint>
#include <optional>

namespace unpark {

class UserData;

namespace rules {

enum class SignKind : int32_t { Coin = 0, Skin = 1, Ticket = 2 };

struct SignReward {
  SignKind kind;
  int32_t value;  // coins, tickets or the skin id
};

inline constexpr int kSignSteps = 7;
inline constexpr std::array<SignReward, kSignSteps> kSignRewards{{
    {SignKind::Coin, 50},
    {SignKind::Coin, 100},
    {SignKind::Skin, 1008},
    {SignKind::Coin, 200},
    {SignKind::Ticket, 2},
    {SignKind::Coin, 400},
    {SignKind::Coin, 1000},
}};

// The icon of a coin amount: "gameres/common/coins" followed by 1 below 100, 2 below 400, 3 below
// 1000, 4 from there up.
int CoinIconSize(int32_t coins);

// Pays the next step and stamps the day, or nothing when today's step is taken or all seven are.
// Returns the step paid (0-based) and its reward.
struct SignClaim {
  int step;
  SignReward reward;
};
std::optional<SignClaim> ClaimSignIn(UserData& u);

}  // namespace rules
}  // namespace unpark
