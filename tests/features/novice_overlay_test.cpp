// The tutorial overlay and the box hint on a headless screen: which highlight each step shows and
// at what scale, one overlay at a time, gone with the window it points into; the box hint is
// remembered only once its pop-up has opened.
#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "features/BoxNoviceUI.h"
#include "features/NoviceManager.h"
#include "features/NoviceUI.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUIHelpers.h"
#include "tests/framework/ui_fixture.h"

namespace unpark {
namespace {

class NoviceOverlayTest : public test::UIWorld {
 protected:
  void SetUp() override {
    UIWorld::SetUp();
    NoviceUI::RegisterBehaviour();
    BoxNoviceUI::RegisterBehaviour();
    UserData::user = std::make_unique<UserData>();
    NoviceManager::Ins()->Init();
  }
  void TearDown() override {
    UserData::user.reset();
    UIWorld::TearDown();
  }
  static void Novice(int step, const char* what, Vec3 at = {0, 200, 0}, Vec2 size = {300, 200}) {
    LocalEvent::Send("novice", step, std::string(what), at, size);
  }
  int Overlays() const {
    int n = 0;
    if (Node* root = ui->GetCurUI())
      for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->name == NoviceManager::kOverlayName && !root->child(i)->destroyed()) ++n;
    return n;
  }
  NoviceUI* Overlay() const {
    Node* root = ui->GetCurUI();
    Node* n = root ? root->FindChild(NoviceManager::kOverlayName) : nullptr;
    return n ? n->GetComponent<NoviceUI>() : nullptr;
  }
  std::string MaskSprite() const {
    NoviceUI* o = Overlay();
    auto* im = o && o->mask ? o->mask->GetComponent<UIImage>() : nullptr;
    return im ? im->sprite : "";
  }
};

TEST_F(NoviceOverlayTest, TheSlotHighlightScalesWithTheScreenAndItsEndMarksTheStepDone) {
  struct Case {
    int w, h;
    float scale;
  };
  const Case cases[] = {{720, 1280, 1.0f}, {800, 1280, 0.88f}, {1280, 720, 0.75f}, {1080, 2400, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    SetScreen(c.w, c.h);
    UserData::user->novices.Clear();
    // Without the target's size the highlight's own picture is scaled by a guess from the screen.
    Novice(NoviceManager::onvice_slot, "start", {0, 200, 0}, {});
    ASSERT_TRUE(Until([&] { return Overlay() && Overlay()->mask && Overlay()->mask->activeSelf(); }));
    EXPECT_FLOAT_EQ(Overlay()->mask->localScale.x, c.scale);
    EXPECT_NE(MaskSprite().find("frame12"), std::string::npos);
    Novice(NoviceManager::onvice_slot, "end");
    Frames(1);
    // With it, the hole is the target's size at every screen shape.
    Novice(NoviceManager::onvice_slot, "start", {0, 200, 0}, {300, 200});
    ASSERT_TRUE(Until([&] { return Overlay() && Overlay()->mask && Overlay()->mask->activeSelf(); }));
    EXPECT_FLOAT_EQ(Overlay()->mask->localScale.x, 1);
    EXPECT_EQ(Overlay()->bgs[0]->GetComponent<RectTransform>()->sizeDelta, (Vec2{290, 198}));
    Novice(NoviceManager::onvice_slot, "end");
    Frames(1);
    EXPECT_EQ(Overlays(), 0);
    EXPECT_TRUE(UserData::user->novices.Contains(NoviceManager::onvice_slot));
  }
}

TEST_F(NoviceOverlayTest, TheHomeStepsSecondPartReplacesTheFirstHighlight) {
  Novice(NoviceManager::onvice_home, "start");
  ASSERT_TRUE(Until([&] { return Overlay() && Overlay()->mask->activeSelf(); }));
  EXPECT_NE(MaskSprite().find("ground2"), std::string::npos);
  Novice(NoviceManager::onvice_home, "one");
  ASSERT_TRUE(Until([&] { return MaskSprite().find("frame4") != std::string::npos; }));
  EXPECT_EQ(Overlays(), 1);
  EXPECT_FALSE(UserData::user->novices.Contains(NoviceManager::onvice_home));
  // The hole is where the step points: the panels meet at its corners.
  NoviceUI* o = Overlay();
  ASSERT_TRUE(o->bgs[1] && o->bgs[3]);
  EXPECT_LT(o->bgs[1]->localPosition.x, 0);
  EXPECT_GT(o->bgs[3]->localPosition.x, 0);
  EXPECT_GT(o->bgs[1]->localPosition.y, o->bgs[3]->localPosition.y);
}

TEST_F(NoviceOverlayTest, TheDimCoversTheScreenOnceEverywhereButTheHole) {
  // Two panels over one point draw it darker: a seam. None over it: a bright crack.
  for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SetScreen(w, h);
    ui->UpdateScreenMetrics();
    Novice(NoviceManager::onvice_slot, "start", {-130, 250, 0}, {250, 110});
    ASSERT_TRUE(Until([&] { return Overlay() && Overlay()->mask && Overlay()->mask->activeSelf(); }));
    NoviceUI* o = Overlay();
    const UIRect hole = RectTransform::RectOf(o->bgs[0].get());
    UIRect dims[4];
    for (int i = 0; i < 4; ++i) dims[i] = RectTransform::RectOf(o->bgs[size_t(i + 1)].get());
    const Vec2 canvas = Canvas::CanvasSize();
    // Points just either side of the hole's edges, and a coarse grid over the rest.
    std::vector<Vec2> points;
    for (float dx : {-0.5f, 0.5f})
      for (float t : {0.25f, 0.5f, 0.75f}) {
        points.push_back({hole.x + dx, hole.y + t * hole.h});
        points.push_back({hole.x + hole.w + dx, hole.y + t * hole.h});
        points.push_back({hole.x + t * hole.w, hole.y + dx});
        points.push_back({hole.x + t * hole.w, hole.y + hole.h + dx});
      }
    for (float x = 1; x < canvas.x; x += canvas.x / 23)
      for (float y = 1; y < canvas.y; y += canvas.y / 31) points.push_back({x, y});
    auto inside = [](const UIRect& r, Vec2 p) { return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h; };
    for (Vec2 p : points) {
      int covered = 0;
      for (const UIRect& d : dims) covered += inside(d, p);
      EXPECT_EQ(covered, inside(hole, p) ? 0 : 1) << "at " << p.x << ", " << p.y;
    }
    Novice(NoviceManager::onvice_slot, "end");
    Frames(1);
  }
}

TEST_F(NoviceOverlayTest, TheOverlayGoesWithTheWindowItPointsInto) {
  ui->ShowPOPWin("prefabs/settingui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  Novice(NoviceManager::onvice_slot, "start");
  ASSERT_TRUE(Until([&] { return Overlay() != nullptr; }));
  // Closed under it (a level that timed out, say) without the step ending.
  ui->ClosePOPWin(nullptr, true);
  ASSERT_TRUE(Until([&] { return Overlays() == 0; }, 10));
  EXPECT_FALSE(UserData::user->novices.Contains(NoviceManager::onvice_slot));

  // With no window in front the overlay stays until its step ends.
  Novice(NoviceManager::onvice_home1, "start");
  ASSERT_TRUE(Until([&] { return Overlay() != nullptr; }));
  Frames(30);
  EXPECT_EQ(Overlays(), 1);
}

TEST_F(NoviceOverlayTest, TheBoxHintIsRememberedOnlyOnceItsPopUpOpens) {
  UserData& u = *UserData::user;
  ui->ShowPOPWin("prefabs/settingui");
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() && !ui->IsTouchLock(); }));
  LocalEvent::Send("open_boxnovice");
  Frames(30);
  EXPECT_FALSE(u.isShowBoxNovice);  // another window was in front: not shown, so not seen
  ui->ClosePOPWin(nullptr, true);
  Frames(2);

  LocalEvent::Send("open_boxnovice");
  ASSERT_TRUE(Until([&] {
    Node* c = ui->GetCurPOPContent();
    return c && c->GetComponent<BoxNoviceUI>() && !ui->IsTouchLock();
  }));
  EXPECT_TRUE(u.isShowBoxNovice);
  EXPECT_FALSE(gameui::GetText(ui->GetCurPOPContent()->FindDeep("hint_txt")).empty());
  EXPECT_TRUE(ui->OnBack());
  ASSERT_TRUE(Until([&] { return ui->GetCurPOPWin() == nullptr || !ui->GetCurPOPWin()->activeSelf(); }));
  LocalEvent::Send("open_boxnovice");
  Frames(10);
  EXPECT_EQ(ui->GetCurPOPContent(), nullptr);  // once only
}

}  // namespace
}  // namespace unpark
