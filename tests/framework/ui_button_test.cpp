// The press button through real pointer events: where a press starts and ends, drags, the own
// rectangle, the touch lock, and a dialog's answer that cannot fire twice.
#include "engine/ui/Widgets.h"
#include "framework/ui/HintUI.h"
#include "framework/ui/NewButton.h"
#include "framework/ui/Vibrate.h"
#include "engine/Vibration.h"
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

// Builds press buttons under the current UI and drives them with pointer events handed to the
// backend, one frame at a time. A test then compares three traces of a press: the listener's
// count, the "click" sounds played and the node's scale. The dialog tests press the buttons of a
// real pop-up instead, so they wait until its opening animation has given back the touch lock.
class UIButton : public UIWorld {
 protected:
  // In rectangle mode the image stops being a raycast target, so only the button's own 200 x 100
  // rectangle can notice a press. In the normal mode the image is what gets hit. The caller must
  // run a frame before sending events.
  Node* MakeButton(const char* name, Vec2 pos, bool rectMode = false) {
    Node* n = Node::Create(name, ui->GetCurUI());
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    n->localPosition = {pos.x, pos.y, 0};
    n->AddComponent<UIImage>()->raycastTarget = !rectMode;
    NewButton* b = n->AddComponent<NewButton>();
    if (rectMode) b->SetOPRect(200, 100);
    return n;
  }
  // Counts over the whole list of played sounds, which is not emptied here, so callers take the
  // count before and after and compare the difference.
  int Clicks() const { return static_cast<int>(std::count(UISound::Played().begin(), UISound::Played().end(), "click")); }
};

TEST_F(UIButton, PressAndReleaseTable) {
  struct Case {
    const char* what;
    bool rectMode;
    std::vector<std::pair<PointerType, Vec2>> events;  // offsets from the button "a" centre
    int clicks;
    int sounds;
  };
  // Measured against a half size of 100 x 50: near is off centre but still on the button, while
  // out is 400 away in y and clearly off it.
  const Vec2 in{0, 0}, near{30, 10}, out{0, 400};
  // The two expected numbers differ on purpose. A release inside plays the sound wherever the
  // press began, but a click also needs the press to start inside and never leave. So dragging out
  // and back gives 0 clicks and 1 sound, and releasing outside gives neither.
  const Case cases[] = {
      {"press and release inside", false, {{PointerType::Down, in}, {PointerType::Up, near}}, 1, 1},
      {"press outside, release inside", false, {{PointerType::Down, out}, {PointerType::Up, in}}, 0, 1},
      {"drag out and release outside", false,
       {{PointerType::Down, in}, {PointerType::Move, out}, {PointerType::Up, out}}, 0, 0},
      {"drag out and back, release inside", false,
       {{PointerType::Down, in}, {PointerType::Move, out}, {PointerType::Move, in}, {PointerType::Up, in}}, 0, 1},
      {"rectangle: press and release inside", true, {{PointerType::Down, in}, {PointerType::Up, near}}, 1, 1},
      {"rectangle: press outside, release inside", true, {{PointerType::Down, out}, {PointerType::Up, in}}, 0, 1},
      {"rectangle: drag out and back", true,
       {{PointerType::Down, in}, {PointerType::Move, out}, {PointerType::Move, in}, {PointerType::Up, in}}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int clicksBefore = Clicks();
    Node* a = MakeButton("a", {0, 0}, c.rectMode);
    int clicks = 0;
    a->GetComponent<NewButton>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);  // started
    // Read once, before the press starts to shrink the button, so all offsets of a case refer to
    // the same point.
    Vec2 centre = Center(a);
    for (auto [type, off] : c.events) {
      backend.Pointer(type, centre + off);
      // Each event gets a frame of its own, so a drag out is noticed before the pointer comes back
      // in.
      Frames(1);
    }
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(Clicks() - clicksBefore, c.sounds);
    // The next round puts another button at the same place, so this one must be gone first or it
    // could take the presses.
    a->Destroy();
    Frames(1);
  }
}

TEST_F(UIButton, PressShrinksAndReleaseSpringsBack) {
  Node* a = MakeButton("a", {0, 0});
  Frames(1);
  backend.Down(Center(a));
  // Ten frames are enough for the scale animation to end, so the exact end value can be checked
  // while the button is still held.
  Frames(10);
  EXPECT_NEAR(a->localScale.x, 0.95f, 1e-5);
  backend.Up(Center(a));
  Frames(10);
  EXPECT_NEAR(a->localScale.x, 1.0f, 1e-5);
}

TEST_F(UIButton, NothingReactsWhileTouchLocked) {
  // The two modes find a press in different ways, through the hit test or through the button's own
  // rectangle, so the lock has to be proved for both.
  for (bool rectMode : {false, true}) {
    SCOPED_TRACE(rectMode ? "rectangle" : "hit test");
    const int clicksBefore = Clicks();
    Node* a = MakeButton("a", {0, 0}, rectMode);
    int clicks = 0;
    a->GetComponent<NewButton>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    ui->UpTouchLock("adlock");
    Click(a);
    Frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Clicks() - clicksBefore, 0);
    // A scale still at 1 shows that the press was ignored from the start, not merely denied its
    // click at the end.
    EXPECT_NEAR(a->localScale.x, 1.0f, 1e-5);
    // The UI object lives on into the second round, so the lock has to be released by the same
    // name.
    ui->UnTouchLock("adlock");
    a->Destroy();
    Frames(1);
  }
}

TEST_F(UIButton, DialogAnswerFiresOnceEvenWhenPressedAgainDuringItsAnimation) {
  int yes = 0;
  ui->ShowHintUI_YES("Saved", [&] { ++yes; });
  // The opening animation holds the touch lock, and a press during it would be lost, so content
  // alone is not enough to wait for.
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  Node* content = ui->GetCurPOPContent();
  Node* yesBtn = content->FindDeep("yes");
  ASSERT_NE(yesBtn, nullptr);
  // With one answer, the other two buttons are hidden and "yes" sits in the middle, at x = 0.
  EXPECT_FALSE(content->FindDeep("no")->activeSelf());
  EXPECT_FALSE(content->FindDeep("cl")->activeSelf());
  EXPECT_EQ(yesBtn->localPosition.x, 0);
  Click(yesBtn);
  // The answer is given within the frame of the press, before the dialog has finished closing.
  EXPECT_EQ(yes, 1);
  // Pressed again while the dialog shrinks away, and through the code path too.
  Click(yesBtn);
  // A direct call passes by both the pointer events and the touch lock, so the dialog itself must
  // remember that it has answered.
  content->GetComponent<HintUI>()->OnYes();
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr; }));
  EXPECT_EQ(yes, 1);
}

TEST_F(UIButton, DialogTypesShowTheirButtons) {
  struct Case {
    // A label of this test only: 0 opens the yes/no form, 1 the yes form and 2 the form with "cl".
    int type;
    bool no, cl;
  };
  for (auto c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.type);
    if (c.type == 0) ui->ShowHintUI_YESNO("?", nullptr, nullptr);
    if (c.type == 1) ui->ShowHintUI_YES("?", nullptr);
    if (c.type == 2) ui->ShowHintUI_YESCL("?", nullptr, nullptr);
    // The lock does not matter here, because the buttons are only looked at and not pressed.
    ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() != nullptr; }));
    Node* content = ui->GetCurPOPContent();
    EXPECT_EQ(content->FindDeep("no")->activeSelf(), c.no);
    EXPECT_EQ(content->FindDeep("cl")->activeSelf(), c.cl);
    EXPECT_EQ(content->FindDeep("txt")->GetComponent<UIText>()->text, "?");
    // The pop must be gone before the next round, or the wait above would accept the old content
    // and check the wrong buttons.
    ui->ClosePOPWin(nullptr, true);
  }
}

TEST_F(UIButton, VibrationFollowsTheSetting) {
  // The recorded calls are static and could hold entries from an earlier test.
  Vibration::ClearCalls();
  Vibrate::Ins()->DoVibrate(10);
  PlayerSettings::Set(PlayerSettings::Key::Vibration, false);
  Vibrate::Ins()->DoVibrate(50);
  // The pattern overload has to obey the setting too. Of the three requests only the first, 10 ms,
  // was made while vibration was on, so one call is recorded.
  Vibrate::Ins()->DoVibrate({10, 20}, -1);
  ASSERT_EQ(Vibration::Calls().size(), 1u);
  EXPECT_EQ(Vibration::Calls()[0].ms, 10);
}

}  // namespace
}  // namespace unpark::test
