#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/Widgets.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

TEST(RectTransformTest, RectFromAnchorsPivotPositionAndSizeDelta) {
  const UIRect parent{0, 0, 1080, 1920};
  struct Case {
    const char* what;
    Vec2 aMin, aMax, pivot, size, pos;
    UIRect want;
  };
  const Case cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
      {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, -20}, {450, 890, 200, 100}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20, 1040, 1880}},
      {"top strip, pivot on top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 320}, {0, 0}, {0, 1600, 1080, 320}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 60}, {5, 6}, {5, 6, 50, 60}},
      {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {180, 900}, {0, 0}, {900, 510, 180, 900}},
  };
  for (const auto& c : cases) {
    UIRect r = RectTransform::ComputeRect(parent, c.aMin, c.aMax, c.pivot, c.size, c.pos);
    EXPECT_FLOAT_EQ(r.x, c.want.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.want.y) << c.what;
    EXPECT_FLOAT_EQ(r.w, c.want.w) << c.what;
    EXPECT_FLOAT_EQ(r.h, c.want.h) << c.what;
  }
  // Inside a parent that does not start at the origin.
  UIRect r = RectTransform::ComputeRect({100, 200, 400, 300}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {100, 50}, {0, -165});
  EXPECT_EQ(r, (UIRect{250, 310, 100, 50}));
}

TEST(CanvasTest, ScaleFactorFitsTheReferenceAndGrowsAlongTheLongerSide) {
  struct Case {
    float w, h, scale, cw, ch;
  };
  const Case cases[] = {{1080, 1920, 1, 1080, 1920},
                        {720, 1280, 720.0f / 1080, 1080, 1920},
                        {1080, 2400, 1, 1080, 2400},
                        {1440, 1920, 1, 1440, 1920},
                        {540, 1200, 0.5f, 1080, 2400}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(c.w, c.h), c.scale) << c.w << "x" << c.h;
    Vec2 s = Canvas::CanvasSize(c.w, c.h);
    EXPECT_NEAR(s.x, c.cw, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(s.y, c.ch, 1e-3) << c.w << "x" << c.h;
  }
}

using UIHitTestTest = WorldTest;

Node* Box(Node* parent, const char* name, Vec2 pos, Vec2 size, bool raycast = true) {
  Node* n = Node::Create(name, parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(pos);
  n->AddComponent<UIImage>()->raycastTarget = raycast;
  return n;
}

TEST_F(UIHitTestTest, TopmostRaycastTargetWins) {
  Screen::SetSize(540, 960);  // scale 0.5: screen (270, 480) is the canvas centre
  Node* low = Canvas::Create("low", 0);
  Node* back = Box(low, "back", {0, 0}, {400, 400});
  Node* front = Box(low, "front", {0, 0}, {200, 200});
  Node* label = Box(front, "label", {0, 0}, {100, 100}, /*raycast=*/false);
  EXPECT_EQ(UIHitTest::Pick({270, 480}), front);
  EXPECT_EQ(UIHitTest::Pick({270 + 75, 480}), back);  // 150 canvas units right: outside front
  EXPECT_EQ(UIHitTest::Pick({0, 0}), nullptr);
  // The later sibling is on top; an inactive one takes nothing.
  front->SetActive(false);
  EXPECT_EQ(UIHitTest::Pick({270, 480}), back);
  front->SetActive(true);
  back->SetAsLastSibling();
  EXPECT_EQ(UIHitTest::Pick({270, 480}), back);
  // A canvas of a higher order is above, whatever the scene order.
  Node* high = Canvas::Create("high", 5);
  Node* popup = Box(high, "popup", {0, 0}, {50, 50});
  high->SetSiblingIndex(0);
  EXPECT_EQ(UIHitTest::Pick({270, 480}), popup);
  EXPECT_EQ(UIHitTest::PickUnder(low, {270, 480}), back);
  (void)label;
  // The widget's world rect agrees with what the pick used.
  EXPECT_EQ(popup->GetComponent<RectTransform>()->WorldRect(), (UIRect{515, 935, 50, 50}));
  EXPECT_EQ(Canvas::Of(popup)->CanvasToScreen({540, 960}), Vec2(270, 480));
}

TEST_F(UIHitTestTest, AnAlphaThresholdTakesPressesOnlyOnOpaquePixels) {
  Screen::SetSize(1080, 1920);
  Node* c = Canvas::Create("c", 0);
  Node* back = Box(c, "back", {0, 0}, {400, 400});
  Node* house = Box(c, "house", {0, 0}, {200, 200});  // spans 440..640 x 860..1060
  auto* img = house->GetComponent<UIImage>();
  img->sprite = "gameres/home/h1/h1_1";
  img->alphaHitThreshold = 0.5f;
  // A picture opaque only in its top half (v < 0.5), more and more so to the right.
  UIHitTest::SetAlphaSampler([](const std::string& sprite, float u, float v, float* a) {
    if (sprite != "gameres/home/h1/h1_1") return false;
    *a = v < 0.5f ? u : 0;
    return true;
  });
  EXPECT_EQ(UIHitTest::Pick({620, 1010}), house);  // top right: opaque
  EXPECT_EQ(UIHitTest::Pick({460, 1010}), back);   // top left: too faint, the widget behind takes it
  EXPECT_EQ(UIHitTest::Pick({620, 880}), back);    // bottom: clear
  img->sprite = "gameres/unknown";  // pixels unknown: the whole rect
  EXPECT_EQ(UIHitTest::Pick({620, 880}), house);
  img->sprite = "gameres/home/h1/h1_1";
  img->alphaHitThreshold = 0;  // no threshold: the whole rect
  EXPECT_EQ(UIHitTest::Pick({620, 880}), house);
}

}  // namespace
}  // namespace unpark::test
