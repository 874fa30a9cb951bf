// Pop-up and page slots: opening, reuse, closing twice or while loading, end callbacks exactly once,
// slides whose tweens are stopped, and the back action.
#include <map>

#include "engine/ui/UIHitTest.h"
#include "framework/I18NManager.h"
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

// Opens, replaces and closes pop-ups and pages, and interrupts them at awkward moments. Templates
// load over several frames, so a window frame exists before its content does, and a close may come
// in between. While something animates, a named touch lock is held. Most tests therefore check the
// same three things: each callback ran the right number of times, the slot is empty or filled as
// expected, and the lock was given back.
class UIWindows : public UIWorld {};

TEST_F(UIWindows, PopOpensOnceWithFrontThenBackAndReusesItsFrame) {
  int front = 0, back = 0;
  Node* seenFront = nullptr;
  ui->ShowPOPWin("prefabs/hintui", [&](Node* c) { ++front; seenFront = c; }, [&](Node*) {
    ++back;
    EXPECT_EQ(front, 1);
  });
  Node* win = ui->GetCurPOPWin();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(ui->GetCurPOPContent(), nullptr);  // still loading
  // The window is raised by the banner height of 175 that the fixture sets.
  EXPECT_EQ(win->localPosition, (Vec3{0, 175, 0}));
  ASSERT_TRUE(Until([&] { return back == 1; }));
  EXPECT_EQ(front, 1);
  EXPECT_EQ(seenFront, ui->GetCurPOPContent());
  EXPECT_EQ(ui->GetCurPOPContent()->localScale, (Vec3{1, 1, 1}));
  EXPECT_FALSE(ui->IsTouchLock());

  // Opened while the first pop is still up, so the frame stays and only its content is replaced.
  ui->ShowPOPWin("prefabs/settingui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() != nullptr; }));
  // The wait above may already be satisfied by the old content, so these frames give the swap time
  // to finish.
  Frames(30);
  int popwins = 0;
  for (int i = 0; i < ui->GetCurUI()->childCount(); ++i) popwins += ui->GetCurUI()->child(i)->name == "popwin";
  EXPECT_EQ(popwins, 1);
  EXPECT_EQ(ui->GetCurPOPContent()->name, "popcontent");
  EXPECT_NE(ui->GetCurPOPContent()->GetComponent<SettingUI>(), nullptr);
  EXPECT_EQ(ui->GetCurPOPWin()->childCount(), 2);  // bg and the one content
}

TEST_F(UIWindows, PopClosedTwiceCallsEachCallbackOnceWhenGone) {
  ui->ShowPOPWin("prefabs/hintui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  int a = 0, b = 0;
  ui->ClosePOPWin([&] { ++a; });
  ui->ClosePOPWin([&] { ++b; });
  // The second close joins the one already running. Neither callback may run before the window is
  // gone.
  EXPECT_EQ(a + b, 0);
  EXPECT_TRUE(ui->IsTouchLock());  // buttons are off while it shrinks
  ASSERT_TRUE(Until([&] { return a == 1; }));
  EXPECT_EQ(b, 1);
  EXPECT_EQ(ui->GetCurPOPWin(), nullptr);
  EXPECT_FALSE(ui->IsTouchLock());
  // Half a second more, to catch a callback that runs again.
  Frames(30);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);

  int none = 0;
  ui->ClosePOPWin([&] { ++none; });
  EXPECT_EQ(none, 1);  // nothing open: at once
}

TEST_F(UIWindows, PopClosedWhileLoadingNeverShowsItsContent) {
  int front = 0, closed = 0;
  ui->ShowPOPWin("prefabs/hintui", [&](Node*) { ++front; });
  ui->ClosePOPWin([&] { ++closed; });
  // Without content there is nothing to shrink, so the close ends within the call.
  EXPECT_EQ(closed, 1);
  // Long enough for the load to finish. Its result has to be dropped, because the window that
  // asked for it no longer exists.
  Frames(40);
  EXPECT_EQ(front, 0);
  EXPECT_EQ(ui->GetCurPOPWin(), nullptr);
  EXPECT_FALSE(ui->IsTouchLock());
}

TEST_F(UIWindows, PopContentDestroyedMidAnimationReleasesTheLock) {
  ui->ShowPOPWin("prefabs/hintui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() != nullptr; }));
  Frames(2);
  EXPECT_TRUE(ui->IsTouchLock());
  // Destroyed directly, not through ClosePOPWin, so the end of the opening animation is never
  // reached. The lock must still be released, or no button would react any more.
  ui->GetCurPOPContent()->Destroy();
  Frames(3);
  EXPECT_FALSE(ui->IsTouchLock());
}

TEST_F(UIWindows, MissingPopTemplateOpensNothing) {
  int front = 0;
  ui->ShowPOPWin("prefabs/no_such_window", [&](Node*) { ++front; });
  Frames(5);
  EXPECT_EQ(front, 0);
  EXPECT_EQ(ui->GetCurPOPContent(), nullptr);
}

TEST_F(UIWindows, PageSlidesInAndTheOldPageLeavesAndIsDestroyed) {
  Node* first = nullptr;
  ui->MoveWinAinm("prefabs/settingui", true, {}, [&](Node* p) { first = p; });
  ASSERT_TRUE(Until([&] { return first != nullptr; }));
  Node* holder = ui->GetCurMoveContent();
  ASSERT_NE(holder, nullptr);
  // The holder rests at 50 and the page inside it at -50, so the page ends up centred. The other
  // direction, used below, mirrors the sign.
  EXPECT_NEAR(holder->localPosition.x, 50, 1e-3);
  EXPECT_NEAR(first->localPosition.x, -50, 1e-3);
  EXPECT_FALSE(ui->IsTouchLock());

  Node* second = nullptr;
  ui->MoveWinAinm("prefabs/languageui", false, {}, [&](Node* p) { second = p; });
  // The old page moves aside under this name within the call, which frees the current slot for the
  // new one. It is destroyed once it has slid out.
  EXPECT_NE(ui->GetCurMoveWin()->FindChild("temp_movecontent"), nullptr);
  ASSERT_TRUE(Until([&] { return second != nullptr; }));
  EXPECT_EQ(ui->GetCurMoveWin()->FindChild("temp_movecontent"), nullptr);
  EXPECT_NEAR(ui->GetCurMoveContent()->localPosition.x, -50, 1e-3);
}

TEST_F(UIWindows, PageWithLeavesDestroysTheOldPageAtOnce) {
  Node* page = nullptr;
  ui->MoveWinAinm("prefabs/settingui", true, {}, [&](Node* p) { page = p; });
  ASSERT_TRUE(Until([&] { return page != nullptr; }));
  Node* other = Node::Create("gameui", ui->GetCurUI());
  // With a list of leaving nodes, those slide out and the old page does not, so it is removed at
  // once. The new page is still loading, hence no current content.
  ui->MoveWinAinm("prefabs/languageui", true, {other});
  EXPECT_EQ(ui->GetCurMoveContent(), nullptr);
  EXPECT_EQ(ui->GetCurMoveWin()->FindChild("temp_movecontent"), nullptr);
  // A leaving node is only switched off, not destroyed, so its owner can show it again.
  ASSERT_TRUE(Until([&] { return !other->activeSelf(); }));
}

// Each way of closing a page reaches its end callback exactly once, and the bus hears the end.
TEST_F(UIWindows, PageCloseEndsExactlyOnceInEveryState) {
  struct Case {
    const char* name;
    int framesBeforeClose;  // -1: nothing opened
    bool animate;
    int closes;
  };
  const Case cases[] = {
      {"nothing open", -1, true, 1},  {"still loading", 0, true, 1}, {"shown, animated", 60, true, 1},
      {"shown, at once", 60, false, 1}, {"closed twice", 60, true, 2}, {"closed twice while loading", 0, true, 2},
      {"closed during the slide in", 5, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int ends = 0;
    LocalEvent::On("close_moveWinEnd", "test", [&] { ++ends; }, nullptr);
    int opened = 0;
    if (c.framesBeforeClose >= 0) {
      ui->MoveWinAinm("prefabs/settingui", true, {}, [&](Node*) { ++opened; });
      Frames(c.framesBeforeClose);
    }
    // One counter for each close call, since every caller must get its own answer even when two
    // closes overlap.
    std::vector<int> called(static_cast<size_t>(c.closes), 0);
    for (int i = 0; i < c.closes; ++i) ui->CloseMoveWin(c.animate, -1, [&called, i] { ++called[static_cast<size_t>(i)]; });
    // Without animation the callback has to run inside the call, before any frame.
    if (!c.animate) {
      for (int n : called) EXPECT_EQ(n, 1);
    }
    Frames(60);
    for (int n : called) EXPECT_EQ(n, 1);
    // At least once, not exactly once: the single callback per call is the strict rule, the event
    // on the bus is not counted as tightly.
    EXPECT_GE(ends, 1);
    EXPECT_EQ(ui->GetCurMoveWin(), nullptr);
    EXPECT_FALSE(ui->IsTouchLock());
    // Closed before the load was done, so the open callback must never run.
    if (c.framesBeforeClose == 0) {
      EXPECT_EQ(opened, 0);
    }
    // The listener refers to this round's counter, so it has to be removed before that counter
    // goes out of scope.
    LocalEvent::Off("close_moveWinEnd", "test", nullptr);
  }
}

TEST_F(UIWindows, SlideWhoseTweenIsKilledStillReleasesTheLockAndEnds) {
  Node* a = Node::Create("a", ui->GetCurUI());
  Node* b = Node::Create("b", ui->GetCurUI());
  int ended = 0;
  ui->NodeMoveAinm(true, {a}, {b}, [&] { ++ended; });
  EXPECT_TRUE(ui->touchLocks().count("nodemoveainm"));
  Frames(3);
  // One tween is stopped and the other loses its node, so neither reaches its normal end. The
  // slide must notice this by itself, or the lock would stay and the callback would never come.
  Tweens::Kill(a);
  b->Destroy();
  Frames(2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(ui->IsTouchLock());
  Frames(30);
  EXPECT_EQ(ended, 1);
}

TEST_F(UIWindows, TwoSlidesHoldTheLockUntilBothEnd) {
  Node* a = Node::Create("a", ui->GetCurUI());
  Node* b = Node::Create("b", ui->GetCurUI());
  ui->NodeMoveAinm(true, {a}, {}, nullptr);
  Frames(10);
  // Both slides use the same lock, and locks are names, not counts. A release by the first slide
  // alone would unlock the screen while b is still moving.
  ui->NodeMoveAinm(true, {b}, {}, nullptr);
  ASSERT_TRUE(Until([&] { return std::abs(a->localPosition.x - float(ui->uiwidth)) < 1e-3f; }));
  EXPECT_TRUE(ui->IsTouchLock());  // b still sliding
  ASSERT_TRUE(Until([&] { return !ui->IsTouchLock(); }));
  EXPECT_NEAR(b->localPosition.x, ui->uiwidth, 1e-3);
}

TEST_F(UIWindows, NothingUnderAnOpenPopTakesAPressTheBannerStripIncluded) {
  // A button in the banner strip, as the level screen's bottom bar has.
  Node* under = UITemplates::Instantiate("prefabs/nullimage", ui->GetCurUI());
  ASSERT_NE(under, nullptr);
  under->name = "under";
  auto* rt = under->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  rt->sizeDelta = {float(ui->uiwidth), ui->bannerHeight};
  // Puts a strip of full width on the bottom edge: its centre is half its height, 87.5, above the
  // lower border.
  under->localPosition = {0, -0.5f * float(ui->uiheight) + 0.5f * ui->bannerHeight, 0};
  if (auto* img = under->GetComponent<UIImage>()) img->raycastTarget = true;
  const Vec2 strip = Center(under);
  // Proves that the strip can be hit while no window is open. Otherwise the checks below would
  // pass without showing anything.
  ASSERT_EQ(UIHitTest::Pick(strip), under);

  ui->ShowPOPWin("prefabs/hintui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  Node* win = ui->GetCurPOPWin();
  const float w = float(Screen::width()), h = float(Screen::height());
  // The strip, the four corners two pixels from the edge, and the middle of the screen.
  for (Vec2 p : {strip, Vec2{2, 2}, Vec2{w - 2, 2}, Vec2{2, h - 2}, Vec2{w - 2, h - 2}, Vec2{w / 2, h / 2}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    Node* hit = UIHitTest::Pick(p);
    bool inWindow = false;
    // The node hit may lie deep inside the window, so its parents are followed upwards. With no
    // hit the loop does not run and the check fails.
    for (Node* n = hit; n; n = n->parent()) inWindow = inWindow || n == win;
    EXPECT_TRUE(inWindow) << (hit ? hit->name : "nothing");
  }
}

TEST_F(UIWindows, BackActionClosesThePopThenThePage) {
  // False means that nothing was open to take the back action, so the caller may handle it.
  EXPECT_FALSE(ui->OnBack());
  Node* page = nullptr;
  ui->MoveWinAinm("prefabs/languageui", true, {}, [&](Node* p) { page = p; });
  ASSERT_TRUE(Until([&] { return page != nullptr; }));
  int no = 0;
  ui->ShowHintUI_YESNO("Leave?", [] {}, [&] { ++no; });
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  EXPECT_TRUE(ui->OnBack());
  EXPECT_EQ(no, 1);  // the confirm dialog answers "no"
  // The page is closed by a second back action, which must wait until the pop has gone and its
  // lock is released.
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr && !ui->IsTouchLock(); }));
  EXPECT_TRUE(ui->OnBack());
  ASSERT_TRUE(Until([&] { return ui->GetCurMoveWin() == nullptr; }));
  EXPECT_FALSE(ui->OnBack());
}

// A page with its own back answer: a guard that keeps it, and the close that its button makes.
class GuardedPage final : public Behaviour, public UIPageBackHandler {
 public:
  // While set, the page takes the back action but stays open.
  bool guard = true;
  int asked = 0;
  void OnPageBack() override {
    ++asked;
    // With a handler on the page, closing is the handler's own job, because the back action does
    // not close the page after asking.
    if (!guard) UIBase::Ins()->CloseMoveWin();
  }
};

TEST_F(UIWindows, BackActionAsksTheOpenPageFirst) {
  Node* page = nullptr;
  ui->MoveWinAinm("prefabs/languageui", true, {}, [&](Node* p) { page = p; });
  ASSERT_TRUE(Until([&] { return page != nullptr && !ui->IsTouchLock(); }));
  // Added to the opened page itself, where the back action looks for a handler.
  auto* h = page->AddComponent<GuardedPage>();
  // True although the page stays: asking the page already uses up the back action.
  EXPECT_TRUE(ui->OnBack());
  Frames(60);
  EXPECT_EQ(h->asked, 1);
  EXPECT_NE(ui->GetCurMoveWin(), nullptr);  // its guard kept it
  h->guard = false;
  EXPECT_TRUE(ui->OnBack());
  EXPECT_EQ(h->asked, 2);
  ASSERT_TRUE(Until([&] { return ui->GetCurMoveWin() == nullptr; }));
}

TEST_F(UIWindows, TheLanguageListNamesEachLanguageInItselfAndPicksByTheStoredName) {
  bool loaded = false;
  I18NManager::Ins()->InitLanguage("config/language", [&] { loaded = true; });
  ASSERT_TRUE(Until([&] { return loaded; }));
  Node* page = nullptr;
  ui->MoveWinAinm("prefabs/languageui", true, {}, [&](Node* p) { page = p; });
  // The rows appear after the page does, so the wait is for a late one, item13, before any is
  // read.
  ASSERT_TRUE(Until([&] { return page != nullptr && page->FindDeep("item13") != nullptr; }));
  const auto& langs = I18NManager::GetSuportLanguages();
  // From the stored name to the label on the row, so "Dutch" must be shown as "Nederlands" while
  // the stored name stays as it is.
  const std::map<std::string, std::string> own = {{"English", "English"}, {"中文繁體", "繁體中文"}, {"Dutch", "Nederlands"},
                                                  {"Polish", "Polski"},   {"Russian", "Русский"},
                                                  {"Ukrainian", "Українська"}, {"Korean", "한국어"}};
  for (size_t i = 0; i < langs.size(); ++i) {
    auto it = own.find(langs[i]);
    // Only languages listed above are checked. The row number is the position in the supported
    // list, so skipped ones still count.
    if (it == own.end()) continue;
    Node* txt = page->FindDeep("item" + std::to_string(i))->FindChild("txt");
    EXPECT_EQ(txt->GetComponent<UIText>()->text, it->second);
  }
}

}  // namespace
}  // namespace unpark::test
