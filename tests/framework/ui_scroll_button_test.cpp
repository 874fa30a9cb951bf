// A button inside a scroll view: a tap clicks it, a drag that starts on it scrolls and does not.
#include "engine/ui/ScrollView.h"
#include "framework/ui/NewButton.h"
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

// Places a bound button inside a scroll view and sends the same starting press twice, once as a
// tap and once as a drag. Both components want the pointer, so the test shows which of them wins:
// without movement the button clicks, with movement the content scrolls and the click is dropped.
class UIScrollButton : public UIWorld {};

TEST_F(UIScrollButton, ATapClicksADragScrollsWithoutClicking) {
  Node* view = Node::Create("view", ui->GetCurUI());
  view->AddComponent<RectTransform>()->sizeDelta = {600, 600};
  Node* content = Node::Create("content", view);
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = crt->pivot = {0.5f, 1};
  // The content must be taller than the 600 high view, or there would be nothing to scroll.
  crt->sizeDelta = {600, 2000};
  Node* btn = Node::Create("btn", content);
  auto* brt = btn->AddComponent<RectTransform>();
  brt->anchorMin = brt->anchorMax = {0.5f, 1};
  brt->sizeDelta = {400, 200};
  brt->SetAnchoredPosition({0, -300});
  btn->AddComponent<UIImage>();
  int clicks = 0;
  NewButton::Bind(btn, [&] { ++clicks; });
  view->AddComponent<ScrollView>();
  Frames(2);

  Click(btn);
  EXPECT_EQ(clicks, 1);

  Vec2 p = Center(btn);
  backend.Down(p);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    // Six steps of 20 pixels, one per frame, so the drag is recognised on its way and not only at
    // the release.
    backend.Move({p.x, p.y + 20.0f * float(i)});
    Frames(1);
  }
  backend.Up({p.x, p.y + 120});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(content->localPosition.y, 50);
}

}  // namespace
}  // namespace unpark::test
