// Credits near the top of an amount hold at the maximum for every currency.
#include <gtest/gtest.h>

#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

class WalletAmounts : public WorldTest {};

TEST_F(WalletAmounts, CreditsSaturateAtTheMaximum) {
  for (Currency c : {Currency::Coin, Currency::Ticket, Currency::Sock}) {
    SCOPED_TRACE(Wallet::Name(c));
    Wallet::Credit(c, kAmountMax - 3);
    Wallet::Credit(c, 10);
    EXPECT_EQ(Wallet::Get(c), kAmountMax);
    Wallet::Credit(c, kAmountMax);
    EXPECT_EQ(Wallet::Get(c), kAmountMax);
    EXPECT_TRUE(Wallet::Spend(c, 1));
    EXPECT_EQ(Wallet::Get(c), kAmountMax - 1);
  }
}

}  // namespace
}  // namespace unpark::test
