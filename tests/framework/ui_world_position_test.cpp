// Where a widget sits on screen when its ancestors are scaled or turned (a pop-up's content is
// scaled down on short screens): the position overlays aim at must follow what is drawn.
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

class UIWorldPosition : public UIWorld {
 protected:
  // A node with a rect of `size` at `pos` under `parent` (centre anchors and pivot).
  static Node* Box(Node* parent, const char* name, Vec2 pos, Vec2 size, float scale = 1) {
    Node* n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    n->localPosition = {pos.x, pos.y, 0};
    n->localScale = {scale, scale, 1};
    return n;
  }
};

TEST_F(UIWorldPosition, FollowsTheScalesAndTurnsOfEveryAncestor) {
  // 720 x 1280: canvas 1080 x 1920, two thirds of a pixel per unit; the canvas centre is (540, 960).
  const float px = 720 / 1080.0f;
  Node* canvas = Canvas::Create("testcanvas");
  struct Case {
    const char* what;
    float outer, inner;  // scales of the two ancestors
    float turn;          // the outer one's turn, degrees
    Vec2 expect;         // canvas units
  };
  // outer at +100,+200 from the centre; inner at +200,0 in it; the widget at +50,+100 in that.
  const Case cases[] = {
      {"no scale", 1, 1, 0, {540 + 100 + 200 + 50, 960 + 200 + 0 + 100}},
      {"outer halved", 0.5f, 1, 0, {540 + 100 + 0.5f * (200 + 50), 960 + 200 + 0.5f * 100}},
      {"both scaled", 0.5f, 2, 0, {540 + 100 + 0.5f * (200 + 2 * 50), 960 + 200 + 0.5f * 2 * 100}},
      {"outer turned a quarter", 1, 1, 90, {540 + 100 - 100, 960 + 200 + 200 + 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* outer = Box(canvas, "outer", {100, 200}, {600, 600}, c.outer);
    outer->localRotation = Quat::Euler({0, 0, c.turn});
    Node* inner = Box(outer, "inner", {200, 0}, {300, 300}, c.inner);
    Node* widget = Box(inner, "widget", {50, 100}, {40, 40}, 3);  // its own scale moves nothing
    Vec3 p = UIBase::UIWorldPosition(widget);
    EXPECT_NEAR(p.x, c.expect.x * px, 0.01f);
    EXPECT_NEAR(p.y, c.expect.y * px, 0.01f);
    EXPECT_EQ(p.z, 0);
    outer->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace unpark::test
