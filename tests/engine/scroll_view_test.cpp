// The scroll view: a press that travels becomes a drag and is taken from the widget under it, a
// release glides on inside the edges, an overshoot springs back, the wheel steps, and the content
// is hit only inside the viewport.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

// At 1080 x 1920 a canvas unit is a screen pixel: the 400 x 400 view spans (340..740, 760..1160)
// and its 400 x 1200 content hangs from the view's top, so it may move up by 0..800.
constexpr const char* kTemplate = R"({
  "name": "view", "rect": {"size": [400, 400]}, "scroll": {"vertical": true},
  "children": [
    {"name": "content", "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "size": [400, 1200]},
     "children": [
       {"name": "item", "rect": {"anchor": [0.5, 1], "pos": [0, -100], "size": [300, 150]}, "image": {}},
       {"name": "below", "rect": {"anchor": [0.5, 1], "pos": [0, -700], "size": [300, 150]}, "image": {}}
     ]}
  ]})";

class ScrollViewTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Screen::SetSize(1080, 1920);
    std::string err;
    auto t = UITemplates::Parse(kTemplate, "scroll.json", &err);
    ASSERT_TRUE(t) << err;
    view = UITemplates::Instantiate(*t, Canvas::Create("canvas"));
    ASSERT_TRUE(view);
    sv = view->GetComponent<ScrollView>();
    ASSERT_TRUE(sv);
    content = view->FindChild("content");
    // What a widget below the scroll view (the UI's dispatcher) is told.
    Input::AddListener(0, [this](const PointerEvent& e) {
      seen.push_back(e.type);
      return false;
    });
    Frames(1);
  }
  float Y() const { return content->localPosition.y; }
  void Drag(std::vector<float> ys) {
    for (float y : ys) {
      backend.Move({540, y});
      Frames(1);
    }
  }
  Node* view = nullptr;
  Node* content = nullptr;
  ScrollView* sv = nullptr;
  std::vector<PointerType> seen;
};

TEST_F(ScrollViewTest, ATravellingPressDragsAndIsTakenFromTheWidgetUnderIt) {
  backend.Down({540, 900});
  Frames(1);
  Drag({910});  // under the threshold: still a press
  EXPECT_FALSE(sv->dragging());
  EXPECT_FLOAT_EQ(Y(), 0);
  Drag({930, 1030, 1130});
  EXPECT_TRUE(sv->dragging());
  EXPECT_FLOAT_EQ(Y(), 200);  // from where the drag began, without a jump by the threshold
  backend.Up({540, 1130});
  Frames(1);
  // The widget below heard the press, then the pointer leaving, and never the release.
  EXPECT_EQ(seen, (std::vector<PointerType>{PointerType::Down, PointerType::Move, PointerType::Exit}));

  seen.clear();
  sv->StopMovement();
  float y = Y();
  backend.Down({540, 900});
  backend.Up({540, 900});
  Frames(1);
  EXPECT_EQ(seen, (std::vector<PointerType>{PointerType::Down, PointerType::Up}));  // a tap passes
  EXPECT_FLOAT_EQ(Y(), y);
}

TEST_F(ScrollViewTest, AReleaseGlidesOnAndStopsInsideTheEdges) {
  backend.Down({540, 800});
  Frames(1);
  Drag({820, 880, 940, 1000, 1060});
  backend.Up({540, 1060});
  Frames(1);
  float released = Y();
  EXPECT_GT(sv->velocity().y, 1000);
  Frames(10);
  EXPECT_GT(Y(), released + 50);  // still moving on its own
  Frames(300);
  EXPECT_EQ(sv->velocity(), (Vec2{0, 0}));
  EXPECT_GE(Y(), 0);
  EXPECT_LE(Y(), 800.5f);
  EXPECT_EQ(content->localPosition.x, 0);  // a vertical view never moves sideways
}

TEST_F(ScrollViewTest, DraggedPastAnEdgeItFollowsLessAndSpringsBack) {
  backend.Down({540, 1100});
  Frames(1);
  Drag({1080, 900, 800});  // 300 down from where the drag began: past the top edge
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -150);  // it follows the finger less than 1:1
  backend.Up({540, 800});
  Frames(60);
  EXPECT_NEAR(Y(), 0, 0.01);
}

TEST_F(ScrollViewTest, TheWheelStepsInsideTheEdgesOnlyOverTheView) {
  Input::QueueWheel({{540, 960}, -2});  // towards the user: the content moves up
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), 240);
  Input::QueueWheel({{540, 960}, -100});
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), 800);
  Input::QueueWheel({{100, 960}, 3});  // outside the view
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), 800);
  sv->enabled = false;  // scrolling switched off
  Input::QueueWheel({{540, 960}, 3});
  Frames(1);
  EXPECT_FLOAT_EQ(Y(), 800);
}

TEST_F(ScrollViewTest, ContentIsHitOnlyInsideTheView) {
  Node* item = content->FindChild("item");
  Node* below = content->FindChild("below");
  EXPECT_EQ(UIHitTest::Pick({540, 1160 - 100}), item);
  // "below" lies at y 460 on the canvas: outside the view, so the point hits nothing of it.
  EXPECT_EQ(UIHitTest::Pick({540, 1160 - 700}), nullptr);
  sv->ScrollTo({0, 500});
  EXPECT_EQ(UIHitTest::Pick({540, 1160 - 200}), below);
  sv->ScrollTo({0, 5000});  // kept inside the edges
  EXPECT_FLOAT_EQ(Y(), 800);
}

TEST(ScrollViewEdges, CorrectionKeepsTheSheetInsideOrAtTheTopLeft) {
  const UIRect view{0, 0, 100, 100};
  struct Case {
    const char* what;
    UIRect content;
    bool h, v;
    Vec2 want;
  };
  const Case cases[] = {
      {"inside", {-50, -50, 200, 200}, true, true, {0, 0}},
      {"dragged past the left edge", {20, -50, 200, 200}, true, true, {-20, 0}},
      {"dragged past the right edge", {-150, -50, 200, 200}, true, true, {50, 0}},
      {"dragged past the top", {-50, -120, 200, 200}, true, true, {0, 20}},
      {"dragged past the bottom", {-50, 30, 200, 200}, true, true, {0, -30}},
      {"smaller sheet sits at the top left", {10, 10, 50, 50}, true, true, {-10, 40}},
      {"an axis that does not scroll is left", {20, 30, 200, 200}, false, true, {0, -30}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrollView::EdgeCorrection(view, c.content, c.h, c.v), c.want) << c.what;
  EXPECT_EQ(ScrollView::RubberBand(0, 100), 0);
  EXPECT_LT(ScrollView::RubberBand(-1000, 100), 0);
  EXPECT_GT(ScrollView::RubberBand(1000, 100), -ScrollView::RubberBand(-10, 100));
  EXPECT_LT(ScrollView::RubberBand(1000, 100), 100);  // never farther than the view is long
}

}  // namespace
}  // namespace unpark::test
