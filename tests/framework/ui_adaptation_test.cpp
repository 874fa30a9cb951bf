// Screen sizes to UI metrics, the pop-up's smaller scale on short screens, and screen fitting.
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

class UIAdaptation : public UIWorld {};

TEST_F(UIAdaptation, ScreenSizeTable) {
  struct Case {
    int w, h;
    float scale;
    int uiw, uih;
    float popScale;
  };
  // The scale is the smaller of width / 1080 and height / 1920, and the UI size is the screen size
  // divided by it: 1000x1400 gives 1400 / 1920, and 1000 / 0.729 is about 1371.4, expected as
  // 1372. Pop-ups shrink to 0.8 when height / width is below 1.5; at 1.5 itself they keep full
  // size.
  const Case cases[] = {
      {720, 1280, 720 / 1080.0f, 1080, 1920, 1},     // 9:16
      {1080, 2400, 1, 1080, 2400, 1},                 // 9:20
      {1000, 1400, 1400 / 1920.0f, 1372, 1920, 0.8f}, // height / width 1.4
      {1000, 1500, 1500 / 1920.0f, 1280, 1920, 1},    // 1.5
      {1536, 2048, 2048 / 1920.0f, 1440, 1920, 0.8f}, // tablet
      {1080, 1920, 1, 1080, 1920, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SetScreen(c.w, c.h);
    ui->LoadBase(nullptr);
    EXPECT_NEAR(ui->scaleFactor, c.scale, 1e-5);
    EXPECT_EQ(ui->uiwidth, c.uiw);
    EXPECT_EQ(ui->uiheight, c.uih);
    EXPECT_EQ(ui->bannerHeight, 175);
    ui->ShowPOPWin("prefabs/hintui", nullptr, nullptr, true);
    // The window isn't expected to be there when the call returns, so its content is waited for
    // before being read.
    ASSERT_TRUE(Until([&] { return ui->GetCurPOPContent() != nullptr; }));
    EXPECT_NEAR(ui->GetCurPOPContent()->localScale.x, c.popScale, 1e-5);
    Node* bg = ui->GetCurPOPWin()->FindChild("bg");
    // The background covers the full UI size even where the content is scaled to 0.8.
    EXPECT_EQ(bg->GetComponent<RectTransform>()->sizeDelta, (Vec2{float(c.uiw), float(c.uih)}));
    // Closed in each round, or the next wait could be met by this window's content.
    ui->ClosePOPWin(nullptr, true);
  }
}

TEST_F(UIAdaptation, FittingMovesTopsUpOnTallScreensAndNothingAt16By9) {
  struct Case {
    int w, h;
    float safeH;  // safe-area height
    float topShift, bottomShift;
  };
  const float tall = 530 * (20.0f / 9 - 16.0f / 9);  // about 235.6
  // Shifts grow with the distance of height / width from 16:9. At 1080x3000 that distance is 1,
  // which would give 530 and is cut to 300. Below 16:9 the factor is 440 and the signs turn: tops
  // go down and bottoms up by about 166.
  const Case cases[] = {
      {720, 1280, 1280, 0, 0},
      {1080, 2400, 2400, tall, -tall},
      {1080, 2400, 2400 - 99, tall - 30, -tall},           // a notch: the tops stay below it
      {1080, 3000, 3000, 300, -300},                       // capped
      {1000, 1400, 1400, (1920.0f / 1372 - 16.0f / 9) * 440, -(1920.0f / 1372 - 16.0f / 9) * 440},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    Screen::SetSafeArea({0, 0, float(c.w), c.safeH});
    ui->UpdateScreenMetrics();
    Node* top = Node::Create("top");
    Node* bottom = Node::Create("bottom");
    Node* center = Node::Create("center");
    // The 10 shows that the shift is added to the old height, the 5 that z is reset to 0.
    top->localPosition = {0, 10, 5};
    ui->ToAdaptations({top}, {bottom}, {}, {}, {center});
    // The unit conversion (screen width / uiwidth / scaleFactor) is 1 up to rounding.
    EXPECT_NEAR(top->localPosition.y - 10, c.topShift, 0.5f);
    EXPECT_EQ(top->localPosition.z, 0);
    EXPECT_NEAR(bottom->localPosition.y, c.bottomShift, 0.5f);
    EXPECT_EQ(center->localPosition, (Vec3{0, 0, 0}));
  }
}

TEST_F(UIAdaptation, WorldToScreenPointGivesCanvasCentredUnits) {
  // The UI camera sees screen pixels; the centre of the screen is the canvas origin.
  Vec3 c = ui->WorldToScreenPoint({360, 640, 0}, "UICamera");
  EXPECT_NEAR(c.x, 0, 1e-2);
  EXPECT_NEAR(c.y, 0, 1e-2);
  // The corner lies half the UI size from the centre, 1080 / 2 and 1920 / 2, not half the pixel
  // size.
  Vec3 corner = ui->WorldToScreenPoint({720, 1280, 0}, "UICamera");
  EXPECT_NEAR(corner.x, 540, 1e-2);
  EXPECT_NEAR(corner.y, 960, 1e-2);
  // The camera name matters: under another one the same point lands at the opposite edge.
  Vec3 other = ui->WorldToScreenPoint({720, 1280, 0}, "SomethingElse");
  EXPECT_NEAR(other.x, -540, 1e-2);
}

}  // namespace
}  // namespace unpark::test
