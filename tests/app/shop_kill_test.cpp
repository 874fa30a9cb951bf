// The game killed (SIGKILL) while the slot machine's reels spin, or while a house's coins fly,
// keeps in its save the prize and the coins: they were recorded and saved when decided.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/Prefs.h"
#include "progress/rules/HomeRules.h"
#include "tests/app/shop_game_fixture.h"

namespace unpark::test {
namespace {

struct Reported {
  int coin = -1, spins = -1, level = -1;
  int64_t puttime = -1;
  int before = -1, paid = -1;  // coins before, and what the tap or spin decided
};

// Runs `play` in a child game in `dir`; once it has written what the record holds it keeps the game
// running until it is killed. Returns what the child reported.
Reported KillMidway(const std::string& dir, const std::function<bool(ShopGame&, Reported&)>& play) {
  int fd[2];
  EXPECT_EQ(pipe(fd), 0);
  pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    close(fd[0]);
    ShopGame g(dir);
    Reported r;
    if (!g.ok() || !play(g, r)) _exit(2);
    g.Frames(6);  // a few frames on: the save period has passed, the animation is still running
    const _House* h = g.u().FindHouse(1, 1);
    r.coin = g.u().coin;
    r.spins = g.u().playSlotCount;
    r.level = h ? h->lv : 0;
    r.puttime = h ? h->puttime : 0;
    if (write(fd[1], &r, sizeof r) != ssize_t(sizeof r)) _exit(3);
    for (;;) g.Frames(1);
  }
  close(fd[1]);
  Reported r;
  EXPECT_EQ(read(fd[0], &r, sizeof r), ssize_t(sizeof r));
  close(fd[0]);
  EXPECT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself with " << WEXITSTATUS(status);
  return r;
}

UserData Saved(const std::string& dir) {
  PrefsStore store;
  EXPECT_TRUE(store.Open(dir + "/prefs.sqlite3"));
  UserData u;
  auto text = store.Get("basedata");
  EXPECT_TRUE(text.has_value());
  if (text) {
    EXPECT_EQ(u.Deserialize(*text).status, UserDataLoad::Status::Loaded);
  }
  return u;
}

TEST(ShopKill, KilledMidSpinOrMidFlightTheSaveHoldsThePrizeAndTheCoins) {
  std::string dir = FreshDir("shop_kill");

  Reported spin = KillMidway(dir, [](ShopGame& g, Reported& r) {
    SkinUI* shop = g.OpenPage<SkinUI>(SkinUI::kTemplate);
    SlotUI* slot = shop ? shop->slot() : nullptr;
    if (!slot) return false;
    r.before = g.u().coin;
    slot->OnBuyBtn();  // 200 coins of a fresh record's 500
    r.paid = slot->prize().gold - 200;
    g.Frames(20);
    return slot->spinning();
  });
  UserData afterSpin = Saved(dir);
  EXPECT_EQ(afterSpin.playSlotCount, 1);
  EXPECT_EQ(afterSpin.playSlotCount, spin.spins);
  EXPECT_EQ(afterSpin.coin, spin.coin);
  EXPECT_EQ(afterSpin.coin, spin.before + spin.paid);  // the price paid and the prize's coins, both kept
  EXPECT_NE(afterSpin.clickSlotBuyBtnTime, 0);

  Reported flight = KillMidway(dir, [](ShopGame& g, Reported& r) {
    Home* home = g.OpenPage<Home>(Home::kTemplate);
    if (!home || !home->city()) return false;
    g.ui()->ShowPOPWin(Homepop::kTemplate, [](Node* c) { c->GetComponent<Homepop>()->Init(1, 1, 0); });
    if (!g.Until([&] { return g.ui()->GetCurPOPContent() && !g.ui()->IsTouchLock(); })) return false;
    g.ui()->GetCurPOPContent()->GetComponent<Homepop>()->OnPay(false);
    if (!g.Settle()) return false;
    g.Frames(150);
    g.clock->Advance(ShopGame::kHour);
    int before = r.before = g.u().coin;
    home->city()->OnBadge(1);
    r.paid = g.u().coin - before;
    g.Frames(2);
    // Paid at the tap, while the coins are still in the air.
    return g.u().coin > before && g.ui()->GetCurUI()->FindChild("coinpr1_eff") != nullptr;
  });
  UserData afterFlight = Saved(dir);
  EXPECT_EQ(flight.level, 1);
  EXPECT_EQ(afterFlight.coin, flight.coin);
  EXPECT_GT(flight.paid, 0);
  EXPECT_EQ(afterFlight.coin, flight.before + flight.paid);  // the flight had not landed
  ASSERT_NE(afterFlight.FindHouse(1, 1), nullptr);
  EXPECT_EQ(afterFlight.FindHouse(1, 1)->puttime, flight.puttime);  // and its next hour started
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace unpark::test
