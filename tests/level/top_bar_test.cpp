// The top bar of the in-level screen: title, moves, time as text or bar, and the star bar.
#include "tests/level/game_fixture.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/Widgets.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace unpark::test {
namespace {

class TopBarTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The screen's own behaviour is not part of these tests.
    UIBehaviourRegistry::Register("GameUI", [] { return std::make_unique<Behaviour>(); });
  }
  void TearDown() override {
    UIBehaviourRegistry::Unregister("GameUI");
    GameTest::TearDown();
  }
  Node* Top(const char* path) {
    Node* ui = game->gameui.get();
    return ui ? ui->Find(std::string("top/") + path) : nullptr;
  }
  std::string Text(const char* path) {
    Node* n = Top(path);
    auto* t = n ? n->GetComponent<UIText>() : nullptr;
    return t ? t->text : "<none>";
  }
  bool Shown(const char* path) {
    Node* n = Top(path);
    return n && n->activeSelf();
  }
};

TEST_F(TopBarTest, OrdinaryLevelShowsMovesAndTimeAsText) {
  Build(6, 8, {Rec(2, 13), Rec(1, 4)}, 3, 125);
  ASSERT_TRUE(game->gameui);
  EXPECT_EQ(Text("levels/txt"), "Level 1");
  EXPECT_EQ(Top("levels/txt")->GetComponent<UIText>()->fontSize, 46);
  EXPECT_EQ(Text("steps/txt"), "3 Moves");
  EXPECT_EQ(Text("times/txt"), "2:05");
  EXPECT_TRUE(Shown("times"));
  EXPECT_FALSE(Shown("timebar"));
  EXPECT_FALSE(Shown("starbar"));
  Settle();
  Flick(CarOf(0), {0, 40});
  EXPECT_EQ(Text("steps/txt"), "2 Moves");
  // The countdown starts with the flick, so the frames spent in Settle cost nothing: 125 seconds
  // read 2:05, and 61 frames after the first move they read 2:04.
  Frames(61);
  EXPECT_EQ(Text("times/txt"), "2:04");
}

TEST_F(TopBarTest, TimeTextReadsMinutesAndTwoDigitSeconds) {
  struct Case {
    int limit;
    const char* text;
  } cases[] = {{60, "1:00"}, {9, "0:09"}, {75, "1:15"}};
  for (const auto& c : cases) {
    // A move limit of 0 means no limit, which is why the moves widget must be hidden.
    Build(6, 8, {Rec(1, 0)}, 0, c.limit);
    EXPECT_EQ(Text("times/txt"), c.text) << c.limit;
    EXPECT_FALSE(Shown("steps"));
    game->node()->Destroy();
    Frames(1);
  }
}

// The first number of the key picks the mode, and all three cases get the same 30 second limit.
// Only the rescue level shows it as a bar instead of text.
TEST_F(TopBarTest, ModesPickTheirTitleAndBars) {
  struct Case {
    const char* key;
    const char* title;
    bool times, timebar, starbar;
  } cases[] = {
      {"1_0", "Challenge Level 1", true, false, true},
      {"2_0", "Rescue Level 1", false, true, false},
      {"3_0", "Boss Level 1", true, false, false},
  };
  for (const auto& c : cases) {
    Build(6, 8, {Rec(4, 0), Rec(1, 46)}, 5, 30, c.key);
    EXPECT_EQ(Text("levels/txt"), c.title) << c.key;
    EXPECT_EQ(Top("levels/txt")->GetComponent<UIText>()->fontSize, 43) << c.key;
    EXPECT_EQ(Shown("times"), c.times) << c.key;
    EXPECT_EQ(Shown("timebar"), c.timebar) << c.key;
    EXPECT_EQ(Shown("starbar"), c.starbar) << c.key;
    if (c.starbar) {
      // With a time limit the star bar sits at -238; the challenge without one, in the next test,
      // has it at -165.
      EXPECT_EQ(Top("starbar")->localPosition.y, -238);
    }
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(TopBarTest, AChallengeWithOneCarLightsTheMiddleStarWhenItLeaves) {
  Build(6, 8, {Rec(2, 13)}, 5, 0, "1_0", 10, 2);
  EXPECT_EQ(Top("starbar")->localPosition.y, -165);
  Settle();
  Flick(CarOf(0), {0, 40});
  RunUntil([&] { return Shown("starbar/star1/yes"); }, 300);
  EXPECT_TRUE(Shown("starbar/star1/yes"));
  // Stars light independently, not from left to right: the middle one is on while the first is
  // still dark.
  EXPECT_FALSE(Shown("starbar/star0/yes"));
}

TEST_F(TopBarTest, AFullThirdStarLightsAPauseBeforeTheWin) {
  Build(6, 8, {Rec(2, 13)}, /*limitStep=*/5, 0, "1_0", /*star3=*/3, 2);
  Settle();
  Flick(CarOf(0), {0, 40});
  ASSERT_TRUE(RunUntil([&] { return Shown("starbar/star2/yes"); }, 1200));
  EXPECT_FALSE(game->bEnd);  // lit while the level still plays out
  int frames = 0;
  // The cap of 120 frames ends the loop if the win never comes. The count starts at the frame the
  // star lit, so a pause of 0.3 seconds is 18 frames at 60 a second, with two frames of tolerance.
  while (!game->bEnd && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(game->bEnd);
  EXPECT_NEAR(frames * level.dt(), 0.3f, 2 * level.dt());
  EXPECT_EQ(Count("game_win_eff"), 1);
}

TEST_F(TopBarTest, TheThirdStarFliesFromTheMovesIntoItsPlaceBeforeItLights) {
  Build(6, 8, {Rec(2, 13)}, /*limitStep=*/5, 0, "1_0", /*star3=*/3, 2);
  Settle();
  Flick(CarOf(0), {0, 40});
  // Looks the trail up afresh on each call, under the "eff" root if there is one and otherwise
  // among the roots, because the node is gone once the star lights and a kept pointer would
  // dangle.
  auto trail = [] {
    Node* eff = Scenes::Active().FindRoot("eff");
    return eff ? eff->FindChild("StarTrail") : Scenes::Active().FindRoot("StarTrail");
  };
  ASSERT_TRUE(RunUntil([&] { return trail() != nullptr; }, 1200));
  EXPECT_FALSE(Shown("starbar/star2/yes"));
  Camera* cam = Camera::main();
  const Vec3 star = Top("starbar/star2")->position();
  auto onScreen = [&] { return cam->WorldToScreenPoint(trail()->position()); };
  const Vec3 start = onScreen();
  // Bar positions are compared directly with screen pixels. The flight starts a twentieth of the
  // screen height left of the moves widget, 50 pixels on a screen 1000 high.
  EXPECT_NEAR(start.x, Top("steps")->position().x - 0.5f * Screen::height() / 10.0f, 1.0f);
  // It dips below the bar on its way, and ends where the star lights.
  float lowest = start.y;
  Vec3 last = start;
  // The position is sampled before each frame runs, and trail() is tested first, so onScreen never
  // reads a missing node. When the loop ends, last holds the final position seen before the star
  // lit.
  while (trail() && !Shown("starbar/star2/yes")) {
    last = onScreen();
    lowest = std::min(lowest, last.y);
    Frames(1);
  }
  EXPECT_LT(lowest, star.y - Screen::height() * 0.2f);
  EXPECT_NEAR(last.x, star.x, 4.0f);
  EXPECT_NEAR(last.y, star.y, 4.0f);
  EXPECT_TRUE(Shown("starbar/star2/yes"));
  EXPECT_EQ(trail(), nullptr);
  EXPECT_FALSE(game->bEnd);
}

}  // namespace
}  // namespace unpark::test
