#include "progress/rules/SignRules.h"

#include "framework/Wallet.h"
#include "progress/record/UserData.h"

namespace unpark::rules {

int CoinIconSize(int32_t coins) { return coins < 100 ? 1 : coins < 400 ? 2 : coins < 1000 ? 3 : 4; }

std::optional<SignClaim> ClaimSignIn(UserData& u) {
  if (!u.IsCanSignIn() || u.signDays < 0) return std::nullopt;
  SignClaim c{u.signDays, kSignRewards[size_t(u.signDays)]};
  // The day is stamped before paying, so a reward that saves on its own saves the stamp with it.
  u.signDays += 1;
  u.signTime = u.loginTime;
  switch (c.reward.kind) {
    case SignKind::Coin: Wallet::Credit(Currency::Coin, c.reward.value); break;
    case SignKind::Ticket: Wallet::Credit(Currency::Ticket, c.reward.value); break;
    case SignKind::Skin: u.AddSkin(c.reward.value); break;
  }
  return c;
}

}  // namespace unpark::rules
