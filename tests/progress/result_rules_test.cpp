// The result window's rules on a record: the bars, the payouts (plain and multiplied), the bar's
// skin, the challenge result and its extra star. The wallet is plugged into the record under test,
// as the game plugs it into the player's, and every credit is logged.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "progress/rules/ResultRules.h"
#include "tables/TableRecords.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

// Calls the result rules on the fixture's record and compares what they return with what they
// leave in the record and the purse. On an ordinary win AdvanceBars steps the bars without paying,
// then Continue or ContinueMultiplied pays a full coin bar. A challenge goes another way:
// StarsShown gives the count, AddExtraStar may raise it, and StoreChallenge keeps it and pays a
// first clear. Most tests run a table of rows over the same record, so each row must first set the
// fields it depends on. A test that needs the purse apart from the record installs its own hooks.
class ResultRulesTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Wallet::Hooks h;
    // Only coins are backed by the record; another currency reads as 0 and writes to it are
    // dropped. The hooks capture the fixture, so they are good only while it lives.
    h.get = [this](Currency c) { return c == Currency::Coin ? u.coin : 0; };
    h.set = [this](Currency c, int v) {
      if (c == Currency::Coin) u.coin = v;
    };
    Wallet::SetHooks(std::move(h));
    // Starting above zero tells a rule that adds to the purse from one that overwrites it.
    u.coin = 100;
  }
  UserData u;
};

TSkin SkinRow(int id, float count) {
  TSkin r;
  r.id = id;
  r.mode = 3;
  r.count = count;
  return r;
}
TOrdinaryLv CoinRow(int id, int count, int coin) {
  TOrdinaryLv r;
  r.id = id;
  r.count = count;
  r.coin = coin;
  return r;
}

TEST_F(ResultRulesTest, AWonLevelStepsBothBarsAndTheSkinBarFillingHoldsTheCoinBarBelowFull) {
  struct Case {
    const char* what;
    float skinCount;  // the skin row's count; 0: no skin row
    int coinCount;    // the coin row's count; 0: no coin row
    float skinBefore, coinBefore;
    float skinTo, coinTo;
    bool skinFull, coinFull;
  };
  // No row ends with both bars full. When the skin bar reaches 5 of 5 while the coin bar would go
  // from 3 to 4 of 4, the coin bar is held at 3.5 and can fill on a later win. From 1 it steps to
  // 2 as usual, since that does not fill it. A skin bar already at 5 stays at 5 rather than
  // growing to 6.
  const Case cases[] = {
      {"both step", 5, 4, 1, 1, 2, 2, false, false},
      {"coin bar fills", 5, 4, 1, 3, 2, 4, false, true},
      {"skin bar fills, coin bar one short stays short", 5, 4, 4, 3, 5, 3.5f, true, false},
      {"skin bar fills, coin bar far from full steps", 5, 4, 4, 1, 5, 2, true, false},
      {"a full skin bar left unanswered is full again", 5, 4, 5, 0, 5, 1, true, false},
      {"no skin row: the coin bar alone", 0, 4, 0, 3, 0, 4, false, true},
      {"no coin row: the skin bar alone", 5, 0, 4, 2, 5, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u.resultSkinCount = c.skinBefore;
    u.resultCoinCount = c.coinBefore;
    // Cleared so that finding 7 afterwards shows that AdvanceBars took the id from the coin row.
    u.resultCoinId = 0;
    const TSkin skin = SkinRow(1003, c.skinCount);
    const TOrdinaryLv coin = CoinRow(7, c.coinCount, 60);
    // A count of 0 is passed as a null row: that bar is not shown and its counter in the record
    // stays as it was.
    rules::Bars b = rules::AdvanceBars(u, c.skinCount > 0 ? &skin : nullptr, c.coinCount > 0 ? &coin : nullptr);
    EXPECT_EQ(b.skin.shown, c.skinCount > 0);
    EXPECT_EQ(b.coin.shown, c.coinCount > 0);
    EXPECT_FLOAT_EQ(u.resultSkinCount, c.skinTo);
    EXPECT_FLOAT_EQ(u.resultCoinCount, c.coinTo);
    EXPECT_EQ(b.skin.Full(), c.skinFull);
    EXPECT_EQ(b.coin.Full(), c.coinFull);
    if (b.skin.shown) {
      EXPECT_EQ(b.skin.value, 1003);
      // The bar keeps the count from before the step, while the record already holds the new one.
      EXPECT_FLOAT_EQ(b.skin.from, c.skinBefore);
    }
    if (b.coin.shown) {
      EXPECT_EQ(b.coin.value, 60);
      EXPECT_FLOAT_EQ(b.coin.from, c.coinBefore);
      EXPECT_EQ(u.resultCoinId, 7);
    }
    EXPECT_EQ(u.coin, 100);  // the bars pay nothing by themselves
  }
}

TEST_F(ResultRulesTest, LeavingAWonLevelPaysOnceTimesTheMultiplier) {
  struct Case {
    const char* what;
    EmLvType mode;
    float coinBar;  // resultCoinCount before; the bar's row is 4 long and pays 60
    int multiple;   // 0: the plain way on
    int paid;
    int coinIdAfter;
    float coinBarAfter;
  };
  // An ordinary level pays only from a full bar: 4 of 4 pays 60, or 300 at five times, then the id
  // moves from 7 to 8 and the count restarts at 0. At 3 of 4 even a multiplier pays nothing and
  // the bar is left alone. Boss and big car pay their 40 whatever the bar holds. A challenge pays
  // 0 here because StoreChallenge pays it, and paying in both places would double it.
  const Case cases[] = {
      {"ordinary, full bar, plain", EmLvType::ORDINARY, 4, 0, 60, 8, 0},
      {"ordinary, full bar, ad x5", EmLvType::ORDINARY, 4, 5, 300, 8, 0},
      {"ordinary, bar not full", EmLvType::ORDINARY, 3, 0, 0, 7, 3},
      {"ordinary, bar not full, ad", EmLvType::ORDINARY, 3, 3, 0, 7, 3},
      {"boss, plain", EmLvType::BOSS, 0, 0, 40, 7, 0},
      {"boss, ad x10", EmLvType::BOSS, 0, 10, 400, 7, 0},
      {"big car, ad x3", EmLvType::BIGCAR, 0, 3, 120, 7, 0},
      {"challenge: paid by its own result", EmLvType::DIFFICULTY, 0, 0, 0, 7, 0},
      {"challenge, ad", EmLvType::DIFFICULTY, 0, 5, 0, 7, 0},
  };
  const TOrdinaryLv bar = CoinRow(7, 4, 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u.coin = 100;
    u.emlvt = c.mode;
    u.resultCoinId = 7;
    u.resultCoinCount = c.coinBar;
    const int lvCoin = c.mode == EmLvType::ORDINARY ? bar.coin : 40;
    int paid = c.multiple == 0 ? rules::Continue(u, lvCoin, &bar, 0) : rules::ContinueMultiplied(u, lvCoin, &bar, c.multiple);
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(u.coin, 100 + c.paid);
    EXPECT_EQ(u.resultCoinId, c.coinIdAfter);
    EXPECT_FLOAT_EQ(u.resultCoinCount, c.coinBarAfter);
  }
}

TEST_F(ResultRulesTest, PayoutsNearTheTopHoldAtTheMaximumInsteadOfWrapping) {
  struct Case {
    const char* what;
    EmLvType mode;
    int coinBefore, lvCoin, multiple;
    int coinAfter;
  };
  // One billion times ten does not fit a 32-bit int, so the product itself has to be held, not
  // just the sum. The last row lands exactly on the limit, as kAmountMax - 120 + 40 * 3 is
  // kAmountMax, so the limit must not cut in one too early.
  const Case cases[] = {
      {"boss pay onto a near-full purse", EmLvType::BOSS, kAmountMax - 10, 40, 1, kAmountMax},
      {"a multiplied pay that itself overflows", EmLvType::BOSS, 100, 1'000'000'000, 10, kAmountMax},
      {"a purse already at the maximum", EmLvType::BIGCAR, kAmountMax, 40, 3, kAmountMax},
      {"just below the top still adds exactly", EmLvType::BOSS, kAmountMax - 120, 40, 3, kAmountMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u.coin = c.coinBefore;
    u.emlvt = c.mode;
    // No coin row is needed, as these modes are paid from lvCoin.
    rules::ContinueMultiplied(u, c.lvCoin, nullptr, c.multiple);
    EXPECT_EQ(u.coin, c.coinAfter);
  }
  // The counter of challenges passed today holds too.
  u.emlvt = EmLvType::DIFFICULTY;
  u.lv = 1;
  // The level is opened but not yet won, so the store below is a first clear and would add one to
  // the counter.
  u.UnLookDifficulty(1);
  u.passDifficultyCount = kAmountMax;
  rules::StoreChallenge(u, 1, 0);
  EXPECT_EQ(u.passDifficultyCount, kAmountMax);
}

TEST_F(ResultRulesTest, SaturatedCoinsSurviveTheSave) {
  u.coin = kAmountMax - 5;
  u.emlvt = EmLvType::BOSS;
  rules::ContinueMultiplied(u, 40, nullptr, 5);
  UserData back;
  // The purse passes the top, since 40 * 5 is more than the 5 left, so it is the held value that
  // is saved. An empty rejected list shows that loading accepts the largest amount instead of
  // refusing it as out of range.
  UserDataLoad r = back.Deserialize(u.Serialize());
  EXPECT_TRUE(r.rejected.empty());
  EXPECT_EQ(back.coin, kAmountMax);
}

TEST_F(ResultRulesTest, CoinsGoThroughTheWallet) {
  // A wallet kept apart from the record shows any coin written past it.
  int wallet = 0;
  Wallet::Hooks h;
  h.get = [&wallet](Currency) { return wallet; };
  h.set = [&wallet](Currency, int v) { wallet = v; };
  Wallet::SetHooks(std::move(h));
  const TOrdinaryLv bar = CoinRow(1, 2, 60);
  u.coin = 100;
  u.resultCoinCount = 2;
  u.resultCoinId = 1;
  rules::Continue(u, 60, &bar, 0);
  u.emlvt = EmLvType::BOSS;
  rules::ContinueMultiplied(u, 40, nullptr, 3);
  u.emlvt = EmLvType::DIFFICULTY;
  u.lv = 2;
  u.UnLookDifficulty(2);
  rules::StoreChallenge(u, 2, 80);
  // The parts are 60 from the full bar of 2, 40 * 3 from the boss and 80 from the first clear.
  EXPECT_EQ(wallet, 60 + 120 + 80);
  EXPECT_EQ(u.coin, 100);
}

TEST_F(ResultRulesTest, ThePlainWayOnRestartsTheBarOfASkinWaitingToBeReceived) {
  for (bool waiting : {false, true}) {
    SCOPED_TRACE(waiting);
    UserData r;
    r.resultSkinCount = 3;
    if (waiting) r.AddNotSkin(1003);
    rules::Continue(r, 0, nullptr, 1003);
    // Continue restarts the count only when the skin it is given is among those waiting. Otherwise
    // the 3 stays.
    EXPECT_FLOAT_EQ(r.resultSkinCount, waiting ? 0 : 3);
    // Set again because the call above may have cleared it. The multiplied way is given no skin id
    // and leaves the count alone in both rounds.
    r.resultSkinCount = 3;
    rules::ContinueMultiplied(r, 0, nullptr, 2);
    EXPECT_FLOAT_EQ(r.resultSkinCount, 3);
  }
}

TEST_F(ResultRulesTest, AFullSkinBarGivesItsSkin) {
  struct Case {
    const char* what;
    bool wear;
    bool waiting;  // in notSkins before
  };
  for (Case c : {Case{"kept", false, false}, Case{"kept and worn", true, false}, Case{"waiting, worn", true, true}}) {
    SCOPED_TRACE(c.what);
    UserData r;
    r.resultSkinCount = 5;
    if (c.waiting) r.AddNotSkin(1003);
    rules::TakeBarSkin(r, 1003, c.wear);
    EXPECT_TRUE(r.IsReceiveSkin(1003));
    EXPECT_FALSE(r.IsNotReceiveSkin(1003));
    // Wearing the skin at once removes its new mark; a skin that is only kept carries the mark.
    EXPECT_EQ(r.IsNewMark(1003), !c.wear);
    // 1014 is what a new record wears, so it must still be there when the skin is only kept.
    EXPECT_EQ(r.skincar, c.wear ? 1003 : 1014);
    EXPECT_FLOAT_EQ(r.resultSkinCount, 0);
  }
}

TEST_F(ResultRulesTest, ChallengeResultsAndTheExtraStarPayTheFirstClearOnce) {
  // Each row plays result windows in turn on challenge level 2 (first clear worth 80): the stars
  // shown, the extra-star rewards taken, then the way back to the list stores the result.
  struct Window {
    bool won;
    int star;
    int extras;
  };
  struct Case {
    const char* what;
    int storedBefore;  // -1: never opened
    std::vector<Window> windows;
    int paid, stored, passes;
  };
  // In the second row the first window stores 2 stars and pays 80, the next raises the stars to 3
  // and the last, with 1, lowers nothing. Pay and pass count hang on the stored value being 0,
  // open but not won: with 1 stored, or with the level never opened, the stars are stored but
  // nothing is paid.
  const Case cases[] = {
      {"first clear pays and counts", 0, {{true, 2, 0}}, 80, 2, 1},
      {"better and worse replays pay nothing, best stars stay", 0, {{true, 2, 0}, {true, 3, 0}, {true, 1, 0}}, 80, 3, 1},
      {"a loss stores nothing won", 0, {{false, 0, 0}}, 0, 0, 0},
      {"extra star on the first clear", 0, {{true, 1, 1}}, 80, 3, 1},
      {"two extra-star rewards pay once", 0, {{true, 0, 2}}, 80, 3, 1},
      {"extra star on a replay counts no second pass", 1, {{true, 1, 1}}, 0, 3, 0},
      {"a level never opened pays nothing", -1, {{true, 2, 0}}, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    u = UserData{};
    u.coin = 100;
    u.emlvt = EmLvType::DIFFICULTY;
    u.lv = 2;
    if (c.storedBefore >= 0) u.SetDifficultyStar(2, c.storedBefore);
    int paid = 0;
    for (const Window& w : c.windows) {
      // The shown count is carried on through the window. After an extra star it is 3, so a second
      // reward finds no star missing, and StoreChallenge gets the raised count instead of the one
      // first shown.
      int shown = rules::StarsShown(u, w.won, w.star);
      for (int i = 0; i < w.extras; ++i) {
        rules::ExtraStar x = rules::AddExtraStar(u, shown, 80);
        EXPECT_EQ(x.given, i == 0);
        paid += x.paid;
        if (x.given) shown = 3;
      }
      paid += rules::StoreChallenge(u, shown, 80);
    }
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(u.coin, 100 + c.paid);
    EXPECT_EQ(u.GetDifficultyStar(2), c.stored);
    EXPECT_EQ(u.passDifficultyCount, c.passes);
  }
}

TEST_F(ResultRulesTest, TheExtraStarIsGivenOnlyWhenAStarIsMissing) {
  for (auto [shown, given] : {std::pair{0, true}, {2, true}, {3, false}, {-1, false}}) {
    SCOPED_TRACE(shown);
    u = UserData{};
    u.lv = 4;
    u.UnLookDifficulty(4);
    rules::ExtraStar x = rules::AddExtraStar(u, shown, 50);
    EXPECT_EQ(x.given, given);
    // The extra star fills the level up to 3 instead of adding one, so 0 shown also ends at 3.
    EXPECT_EQ(u.GetDifficultyStar(4), given ? 3 : 0);
    EXPECT_EQ(x.paid, given ? 50 : 0);
  }
}

TEST_F(ResultRulesTest, LeavingASpecialLevelCountsItDoneAndGoesBackToTheOrdinaryOne) {
  struct Case {
    EmLvType mode;
    int bosslv, bigcarlv;  // after
  } cases[] = {{EmLvType::BOSS, 3, 1}, {EmLvType::BIGCAR, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    u.emlvt = c.mode;
    // 7 matches neither counter nor ordinarylv, so the checks show that lv comes from ordinarylv
    // and that the counter is stepped by one, not derived from lv.
    u.lv = 7;
    u.ordinarylv = 40;
    u.bosslv = 2;
    u.bigcarlv = 1;
    rules::LeaveSpecialLevel(u);
    EXPECT_EQ(u.emlvt, EmLvType::ORDINARY);
    EXPECT_EQ(u.lv, 40);
    EXPECT_EQ(u.bosslv, c.bosslv);
    EXPECT_EQ(u.bigcarlv, c.bigcarlv);
    EXPECT_EQ(u.coin, 100);
  }
}

}  // namespace
}  // namespace unpark
