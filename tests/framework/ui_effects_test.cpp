// Counting numbers end exactly on the target; flying rewards are credited once, even when the
// screen they fly over is destroyed before they land.
#include "engine/ui/Widgets.h"
#include "framework/ui/UIRandom.h"
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

// Runs number counters, coin and sock flights and the entrance animation frame by frame, then
// looks at both the end state and the moments before it. Flights share the wallet and the sync
// event with the rest of the game, so the tests check when the reward is credited, how often it is
// saved and whether the callbacks ran. Most tests keep stepping after the end, since a second
// credit or callback would only show up later.
class UIEffects : public UIWorld {};

TEST_F(UIEffects, JumpNumberEndsExactlyOnTheTarget) {
  struct Case {
    float duration;
    int from, to;
  };
  // The cases cover a duration that is no whole number of frames, a target large enough to show
  // rounding errors, counting down below zero, no duration at all and nothing to count.
  for (auto c : {Case{0.5f, 0, 7}, Case{0.37f, 12, 1000003}, Case{0.5f, 250, -3}, Case{0, 5, 9}, Case{0.5f, 4, 4}}) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Node* n = Node::Create("num", ui->GetCurUI());
    auto* t = n->AddComponent<UIText>();
    UIBase::JumpNumber(c.duration, n, c.from, c.to, "x");
    bool wentPast = false;
    // Sixty frames are one second, twice the longest duration.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      // Drops the "x" prefix. The text must be set by the end of the first frame, because substr
      // and stoi both throw on an empty text.
      int shown = std::stoi(t->text.substr(1));
      // Past the target means above it when counting up and below it when counting down.
      wentPast = wentPast || (c.to >= c.from ? shown > c.to : shown < c.to);
    }
    EXPECT_EQ(t->text, "x" + std::to_string(c.to));
    EXPECT_FALSE(wentPast);
    EXPECT_NEAR(n->localScale.x, 1, 1e-5);
  }
}

TEST_F(UIEffects, BezierPathsEndOnTheEndPoint) {
  auto q = UIBase::Bezier2Path({0, 0, 0}, {50, 100, 0}, {100, 0, 0});
  ASSERT_EQ(q.size(), 7u);
  EXPECT_EQ(q.back(), (Vec3{100, 0, 0}));
  // The start point is left out, so the first of 7 points is at t = 1/7: 600/49 + 100/49, about
  // 14.29.
  EXPECT_NEAR(q[0].x, 2 * (1 / 7.0f) * (6 / 7.0f) * 50 + (1 / 49.0f) * 100, 1e-4);
  auto c = UIBase::Bezier3Path({0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0});
  ASSERT_EQ(c.size(), 20u);
  EXPECT_EQ(c.back(), (Vec3{100, 0, 0}));
  EXPECT_NEAR(c[9].x, 50, 1e-3);  // t = 0.5 on a symmetric curve
}

TEST_F(UIEffects, CoinFlightCreditsTheTotalOnceAfterTheLastCoin) {
  CountSyncs();
  Wallet::Credit(Currency::Coin, 500);
  int one = 0, all = 0;
  // The second number is the value of the whole flight, not of each coin: three coins bring 10
  // together, so 500 becomes 510.
  ui->ManyCoinFly(3, 10, "flycoin", {0, 0, 0}, {300, 800, 0}, 1, [&] { ++one; }, [&] {
    ++all;
    EXPECT_EQ(one, 3);
    // Checked inside the callback, because a screen that refreshes there must already find the new
    // balance.
    EXPECT_EQ(Wallet::Get(Currency::Coin), 510);
  });
  // Taken after the first credit, which has a sync of its own, so the difference below belongs to
  // the flight.
  int syncsBefore = SyncCount();
  Frames(30);
  EXPECT_EQ(Wallet::Get(Currency::Coin), 500);  // not before they land
  ASSERT_TRUE(Until([&] { return all == 1; }));
  // A further second would reveal a second credit or a repeated callback.
  Frames(60);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(one, 3);
  EXPECT_EQ(Wallet::Get(Currency::Coin), 510);
  EXPECT_EQ(SyncCount() - syncsBefore, 1);
  EXPECT_EQ(std::count(UISound::Played().begin(), UISound::Played().end(), "get_coin"), 1);
  EXPECT_EQ(ui->GetCurUI()->FindChild("flycoin"), nullptr);
}

TEST_F(UIEffects, CoinFlightTakesDistanceOver2000Seconds) {
  // The scatter is random, and a fixed seed keeps the flight time the same on every run.
  UIRandom::Seed(1);
  // One coin: scatter 0.5 s, pause 0.3 s, then the curve; about 1000 units away -> about 0.5 s.
  int all = 0;
  ui->ManyCoinFly(1, 1, "c", {0, 0, 0}, {0, 1160, 0}, 1, nullptr, [&] { ++all; });
  int frames = 0;
  while (all == 0 && frames < 300) {
    Frames(1);
    ++frames;
  }
  float seconds = frames / 60.0f;
  const Vec2 off = UIBase::FlyLayout(0)[0];  // whichever layout: the first offset is within 110
  (void)off;
  // After the fixed 0.8 s the curve may take 0.45 to 0.62 s, which at 2000 units a second is 900
  // to 1240 units.
  EXPECT_GT(seconds, 0.8f + 0.45f);
  EXPECT_LT(seconds, 0.8f + 0.62f);
}

TEST_F(UIEffects, FlightsOverADestroyedScreenAreStillCreditedAndSaved) {
  for (bool socks : {false, true}) {
    SCOPED_TRACE(socks ? "socks" : "coins");
    CountSyncs();
    *syncs = 0;
    Node* screen = Node::Create("screen", ui->GetCurUI());
    screen->AddComponent<RectTransform>();
    int all = 0;
    if (socks) ui->ManySockFly(5, 7, "flysock", {0, 0, 0}, {0, 600, 0}, 1, nullptr, [&] { ++all; }, screen);
    else ui->ManyCoinFly(5, 40, "flycoin", {0, 0, 0}, {0, 600, 0}, 1, nullptr, [&] { ++all; }, screen);
    // A third of a second is still within the scatter, so nothing has landed when the screen goes.
    Frames(20);
    screen->Destroy();
    Frames(3);
    // The whole reward arrives within three frames of the loss, long before the flight would have
    // ended.
    EXPECT_EQ(Wallet::Get(socks ? Currency::Sock : Currency::Coin), socks ? 7 : 40);
    EXPECT_EQ(SyncCount(), 1);
    Frames(120);
    EXPECT_EQ(all, 0);  // the screen that wanted to hear of it is gone
    EXPECT_EQ(Wallet::Get(socks ? Currency::Sock : Currency::Coin), socks ? 7 : 40);
    // CountSyncs registers again in the next round, so this round's listener is taken off first.
    LocalEvent::Off("syncdata", "test", nullptr);
  }
}

TEST_F(UIEffects, SockFlightLogsTheNewTotals) {
  LogCapture log;
  int all = 0;
  ui->ManySockFly(2, 3, "flysock", {0, 0, 0}, {0, 500, 0}, -1, nullptr, [&] { ++all; });
  ASSERT_TRUE(Until([&] { return all == 1; }));
  // Two socks are worth 3 together, and all totals start at 0, so the three numbers agree.
  EXPECT_TRUE(log.HasInfo("dailySock:3,sockSum:3,sock:3"));
}

TEST_F(UIEffects, EnterAnimEndsOnceWithEveryPartBack) {
  Node* top = Node::Create("top", ui->GetCurUI());
  Node* left = Node::Create("left", ui->GetCurUI());
  for (int i = 0; i < 3; ++i) Node::Create("l" + std::to_string(i), left);
  Node* center = Node::Create("center", ui->GetCurUI());
  int s = 0, t = 0;
  // The two null parts show that a screen may lack some of its sides.
  ui->EnterAnim(top, left, nullptr, nullptr, center, [&] { ++s; }, [&] { ++t; });
  // The parts are moved away within the call itself, so no frame shows them in their final place
  // first. The children of left are moved one by one, not left itself.
  EXPECT_EQ(top->localPosition.y, 500);
  EXPECT_EQ(left->child(2)->localPosition.x, -500);
  Frames(6);
  EXPECT_EQ(s, 0);
  ASSERT_TRUE(Until([&] { return t == 1; }, 120));
  // The first callback must have run by the time the second one does.
  EXPECT_EQ(s, 1);
  EXPECT_EQ(top->localPosition.y, 0);
  EXPECT_EQ(left->child(2)->localPosition.x, 0);
  Frames(60);
  EXPECT_EQ(t, 1);
  // The helper node that runs the animation must not stay behind in the UI.
  EXPECT_EQ(ui->GetCurUI()->FindChild("enteranim"), nullptr);
}

}  // namespace
}  // namespace unpark::test
