/*
 * Checks how UITemplates turns a named JSON file into a tree of nodes with widgets and behaviours,
 * or into a null result with one logged error. The first test builds the game screen from the real
 * assets, the second reads back members of an inline file, and the third feeds in broken ones.
 * Behaviours come from UIBehaviourRegistry, so a class has to be registered before a template that
 * names it is instantiated.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

// The registry's factory creates the instance, so the results are kept in statics that the test
// can read without holding a pointer to it.
struct ProbeScreen : Behaviour {
  static inline int starts = 0;
  static inline bool sawChildAtStart = false;
  void Start() override {
    ++starts;
    sawChildAtStart = node()->FindDeep("starbar") != nullptr;
  }
};

using UITemplatesTest = AssetWorldTest;

TEST_F(UITemplatesTest, GameUiTopBarHasTheNamedWidgetsAndItsBehaviour) {
  UseRealAssets();
  // Statics outlive one run of the test, so the count restarts here; otherwise the check for
  // exactly one start would fail on a repeat in the same process.
  ProbeScreen::starts = 0;
  UIBehaviourRegistry::Register("GameUI", [] { return std::make_unique<ProbeScreen>(); });
  Screen::SetSize(720, 1280);
  Node* canvas = Canvas::Create("Canvas");
  Node* ui = UITemplates::Instantiate("prefabs/gameui", canvas);
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->name, "gameui");
  Node* top = ui->FindChild("top");
  ASSERT_NE(top, nullptr);
  for (const char* group : {"levels", "steps", "times"}) {
    Node* g = top->FindChild(group);
    ASSERT_NE(g, nullptr) << group;
    ASSERT_NE(g->Find("txt"), nullptr) << group;
    EXPECT_NE(g->Find("txt")->GetComponent<UIText>(), nullptr) << group;
  }
  for (const char* bar : {"timebar", "starbar"}) {
    ASSERT_NE(top->Find(std::string(bar) + "/bar1"), nullptr) << bar;
    EXPECT_NE(top->Find(std::string(bar) + "/bar1")->GetComponent<UIFillImage>(), nullptr) << bar;
  }
  for (const char* s : {"starbar/star0/yes", "starbar/star1/yes", "starbar/star2/yes"}) {
    ASSERT_NE(top->Find(s), nullptr) << s;
    EXPECT_FALSE(top->Find(s)->activeSelf()) << s;
  }
  for (const char* s : {"bottom/skipBtn", "bottom/hintBtn", "left/btn1/redPoint", "left/btn3", "left/btn4/redPoint",
                        "right/btn4", "right/homeBtn/redPoint"})
    EXPECT_NE(ui->Find(s), nullptr) << s;
  EXPECT_NE(ui->FindDeep("bar")->GetComponent<UIFillImage>(), nullptr);

  // The star bar hangs 165 units below the top edge of the canvas.
  Node* starbar = top->FindChild("starbar");
  // y grows upwards and r.y is the lower edge, so r.y + r.h / 2 is the bar's middle. The canvas is
  // 1920 units high although the screen has 1280 pixels, which puts the middle at 1755; an
  // anchored y of -238 moves it to 1682.
  UIRect r = starbar->GetComponent<RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(r.y + r.h / 2, 1920 - 165);
  starbar->GetComponent<RectTransform>()->SetAnchoredPosition({0, -238});
  EXPECT_FLOAT_EQ(starbar->GetComponent<RectTransform>()->WorldRect().center().y, 1920 - 238);

  ASSERT_NE(ui->GetComponent<ProbeScreen>(), nullptr);
  // Start is checked after a frame has run, and it must already find starbar, so the children have
  // to be in place before it is called.
  Frames(1);
  EXPECT_EQ(ProbeScreen::starts, 1);
  EXPECT_TRUE(ProbeScreen::sawChildAtStart);

  // A second instance is built from the cache and is independent of the first.
  Node* two = UITemplates::Instantiate("prefabs/gameui", canvas);
  ASSERT_NE(two, nullptr);
  // Asked with a backslash although the template was loaded with a forward slash: both spellings
  // must reach the same cache entry.
  EXPECT_TRUE(UITemplates::IsCached("prefabs\\gameui"));
  EXPECT_NE(two->FindDeep("starbar"), starbar);
}

TEST_F(UITemplatesTest, WidgetDataIsReadAsWritten) {
  Write("prefabs/w.json", R"({
    "name": "w", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [3, -4], "size": [-10, 80]},
    "scale": 0.5, "rot": 25,
    "children": [
      {"name": "img", "active": false, "image": {"sprite": "gameres/common/coins", "color": [1, 0, 0, 0.5], "alpha": 0.25, "nativeSize": true, "raycast": false}},
      {"name": "bar", "fill": {"method": "radial", "origin": 2, "amount": 0.3, "clockwise": false}},
      {"name": "txt", "text": {"text": "0:09", "fontSize": 46, "align": "topLeft", "wrap": true}}
    ]})");
  Node* w = UITemplates::Instantiate("prefabs/w", nullptr);
  ASSERT_NE(w, nullptr);
  auto* rt = w->GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchorMin, Vec2(0, 1));
  EXPECT_EQ(rt->pivot, Vec2(0.5f, 1));
  EXPECT_EQ(rt->sizeDelta, Vec2(-10, 80));
  EXPECT_EQ(rt->anchoredPosition(), Vec2(3, -4));
  // The single number 0.5 in the file is spread over all three axes, while rot 25 becomes a turn
  // in degrees about z.
  EXPECT_EQ(w->localScale, Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_NEAR(w->localEulerAngles().z, 25, 1e-3);
  auto* img = w->FindChild("img")->GetComponent<UIImage>();
  EXPECT_FALSE(w->FindChild("img")->activeSelf());
  EXPECT_EQ(img->sprite, "gameres/common/coins");
  EXPECT_EQ(img->color, Color(1, 0, 0, 0.5f));
  // alpha is kept apart from the colour's own fourth component: 0.25 here against 0.5 above, with
  // neither multiplied into the other.
  EXPECT_FLOAT_EQ(img->alpha, 0.25f);
  EXPECT_TRUE(img->nativeSize);
  EXPECT_FALSE(img->raycastTarget);
  auto* fill = w->FindChild("bar")->GetComponent<UIFillImage>();
  EXPECT_EQ(fill->method, FillMethod::Radial360);
  EXPECT_EQ(fill->origin, 2);
  EXPECT_FLOAT_EQ(fill->amount, 0.3f);
  EXPECT_EQ(w->FindChild("bar")->GetComponent<UIImage>(), fill);  // a fill image is an image
  auto* txt = w->FindChild("txt")->GetComponent<UIText>();
  EXPECT_EQ(txt->text, "0:09");
  EXPECT_EQ(txt->align, TextAlign::TopLeft);
  EXPECT_TRUE(txt->wrap);
}

TEST_F(UITemplatesTest, BadTemplatesAndUnknownBehavioursNameTheFileAndTheMember) {
  // text is the whole template and where is a piece of the expected message, mostly the path to
  // the offending member with children counted from 0. A bad amount in the second child therefore
  // reads children[1].fill.amount.
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {R"({"children": [{"rect": {"anchor": [0.5]}}]})", "children[0].rect.anchor"},
      {R"({"children": [{}, {"fill": {"amount": 2}}]})", "children[1].fill.amount"},
      {R"({"text": {"align": "middle"}})", "text.align"},
      {R"({"image": {}, "fill": {}})", "fill: a widget has either"},
      {R"({"children": [{"behaviour": "NoSuchScreen"}]})", "children[0].behaviour: no behaviour class \"NoSuchScreen\""},
      {R"({"imgae": {}})", "imgae: unknown member"},
      {R"({"scroll": {"vertical": 1}})", "scroll.vertical"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case reuses the name prefabs/bad, so the cache is emptied to keep one case's template
    // from answering for the next.
    UITemplates::Clear();
    std::string file = Write("prefabs/bad.json", c.text);
    size_t before = Node::LiveCount();
    LogCapture log;
    EXPECT_EQ(UITemplates::Instantiate("prefabs/bad", nullptr), nullptr);
    EXPECT_EQ(Node::LiveCount(), before);  // nothing half-built is left behind
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(file), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(c.where), std::string::npos) << log.errors[0];
  }
}

}  // namespace
}  // namespace unpark::test
