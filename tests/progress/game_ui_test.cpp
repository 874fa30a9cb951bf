// The shipped in-level screen on a headless screen: the ways out of a level and the buttons each
// mode keeps.
#include <gtest/gtest.h>

#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/HintUI.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUI.h"
#include "progress/screens/GameUIServices.h"
#include "tests/framework/ui_fixture.h"

namespace unpark {
namespace {

// Runs the level screen against a fresh record. A test opens it with Open, calls its button
// handlers directly and reads the outcome from the record, the pop-up slot and the count of
// "start_game" events.
class GameUITest : public test::UIWorld {
 protected:
  void SetUp() override {
    UIWorld::SetUp();
    GameUI::RegisterBehaviour();
    UserData::user = std::make_unique<UserData>();
    // The listener holds its own share of the counter, so the count it writes to stays alive for
    // as long as the listener does.
    LocalEvent::On("start_game", "test", [s = starts] { ++*s; }, nullptr);
  }
  void TearDown() override {
    UserData::user.reset();
    UIWorld::TearDown();
  }
  // The record gets its mode and levels before the template is instantiated, so the screen starts
  // up on them. Returns null when the template or its component is missing, which callers must
  // check.
  GameUI* Open(EmLvType mode) {
    UserData& u = *UserData::user;
    u.emlvt = mode;
    u.lv = 3;
    u.ordinarylv = 20;
    u.signDays = 7;  // the sign-in pop-up would take the pop-up slot these tests watch
    Node* n = UITemplates::Instantiate(GameUI::kTemplate, ui->GetCurCanvas());
    GameUI* g = n ? n->GetComponent<GameUI>() : nullptr;
    Frames(60);  // the bars' entrance, then Init
    return g;
  }
  std::shared_ptr<int> starts = std::make_shared<int>(0);
};

TEST_F(GameUITest, BackInABossOrRescueLevelAsksFirstAndOnlyYesGivesItUp) {
  for (EmLvType mode : {EmLvType::BOSS, EmLvType::BIGCAR}) {
    for (bool yes : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(mode) << (yes ? " yes" : " no"));
      *UserData::user = UserData{};
      GameUI* g = Open(mode);
      ASSERT_NE(g, nullptr);
      *starts = 0;
      g->OnBackToOrdinaryLv();
      // The pop-up may still be moving in when it takes the slot, so the wait also covers the
      // touch lock.
      ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
      HintUI* ask = ui->GetCurPOPContent()->GetComponent<HintUI>();
      ASSERT_NE(ask, nullptr);
      UserData& u = *UserData::user;
      EXPECT_EQ(u.emlvt, mode);  // nothing given up yet
      yes ? ask->OnYes() : ask->OnNo();
      // The answer takes effect while the window closes, so the record is read only once the slot
      // is empty, and two frames later.
      ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr; }));
      Frames(2);
      EXPECT_EQ(u.emlvt, yes ? EmLvType::ORDINARY : mode);
      // Each pass begins with a new record, so this mode's own counter reads 0 after "no" and 1
      // after "yes".
      EXPECT_EQ(mode == EmLvType::BOSS ? u.bosslv : u.bigcarlv, yes ? 1 : 0);
      EXPECT_EQ(*starts, yes ? 1 : 0);
      g->node()->Destroy();
      Frames(1);
    }
  }
}

TEST_F(GameUITest, SettingsAreReachableInEveryMode) {
  for (EmLvType mode : {EmLvType::ORDINARY, EmLvType::DIFFICULTY, EmLvType::BIGCAR, EmLvType::BOSS}) {
    SCOPED_TRACE(int(mode));
    GameUI* g = Open(mode);
    ASSERT_NE(g, nullptr);
    Node* btn = g->node()->FindDeep("settingBtn");
    ASSERT_NE(btn, nullptr);
    EXPECT_TRUE(btn->activeInHierarchy());
    // The old screen goes, with a frame to follow, before the next mode opens its own.
    g->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameUITest, TheFirstRestartShowsTheHintWhichAsksForTheFingerAfterItsAd) {
  GameUI* g = Open(EmLvType::ORDINARY);
  ASSERT_NE(g, nullptr);
  Node* hint = g->node()->FindDeep("hintBtn");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->activeSelf());
  int shows = 0;
  LocalEvent::On("show_bestoutcar", "test", [&shows] { ++shows; }, nullptr);
  g->OnResetBtn();
  EXPECT_TRUE(hint->activeSelf());
  g->OnHintBtn();  // on a desktop the rewarded ad grants at once
  EXPECT_EQ(shows, 1);
  g->OnResetBtn();
  EXPECT_FALSE(hint->activeSelf());
  // A reward that comes after the level changed shows nothing.
  std::function<void()> pending;
  GameUIServices s;
  // Keeps the reward instead of granting it, so the test can send "start_game" first and pay out
  // afterwards.
  s.runAd = [&pending](EmAdType, std::function<void()> f) { pending = std::move(f); };
  GameUIServices::Set(s);
  g->OnHintBtn();
  LocalEvent::Send("start_game");
  ASSERT_TRUE(pending);
  pending();
  EXPECT_EQ(shows, 1);
  // The replaced ad call writes to the local `pending`, so the services are put back before that
  // variable goes out of scope.
  GameUIServices::Set({});
  LocalEvent::Off("show_bestoutcar", "test", nullptr);
  g->node()->Destroy();
  Frames(1);
}

}  // namespace
}  // namespace unpark
