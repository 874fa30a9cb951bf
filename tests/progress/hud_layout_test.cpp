// The in-level HUD's groups at every screen shape: inside the safe area, and in landscape inside a
// portrait column beside the board; the band left free is what the board frames the lot into.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "progress/screens/HudLayout.h"

namespace unpark::test {
namespace {

TEST(HudLayoutTest, BarsKeepToTheSafeAreaAndAColumnInLandscape) {
  struct Case {
    const char* what;
    int w, h;
    HudInsets safe;
    float columnWidth;  // canvas units
    bool beside;        // the column at the right of the safe area, the board left of it
  };
  const Case cases[] = {
      {"9:16", 720, 1280, {}, 1080, false},
      {"9:19.5 with a notch", 1080, 2340, {90, 40, 0, 0}, 1080, false},
      {"9:20", 1080, 2400, {}, 1080, false},
      {"3:4", 1536, 2048, {}, 1440, false},
      {"landscape", 1280, 720, {}, 1080, true},
      {"landscape full HD", 1920, 1080, {}, 1080, true},
      {"landscape with a side notch", 2400, 1080, {0, 0, 120, 0}, 1080, true},
      {"barely landscape: too narrow for both", 1010, 1000, {}, 1080, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 canvas = Canvas::CanvasSize(float(c.w), float(c.h));
    const HudLayout l = LayoutHud(canvas, c.safe, 320, 260);
    EXPECT_EQ(l.besideBoard, c.beside);
    EXPECT_NEAR((l.columnRight - l.columnLeft) * canvas.x, c.columnWidth, 1.0f);
    EXPECT_GE(l.columnLeft * canvas.x, c.safe.left - 0.01f);
    EXPECT_LE(l.columnRight * canvas.x, canvas.x - c.safe.right + 0.01f);
    EXPECT_FLOAT_EQ(l.topY, -c.safe.top);
    EXPECT_FLOAT_EQ(l.bottomY, c.safe.bottom);
    if (c.beside) {
      // The board has all the height and everything left of the column; no bar lies over it.
      EXPECT_NEAR(l.columnRight * canvas.x, canvas.x - c.safe.right, 1.0f);
      EXPECT_NEAR(l.bandLeft * canvas.x, c.safe.left, 0.5f);
      EXPECT_FLOAT_EQ(l.bandRight, l.columnLeft);
      EXPECT_NEAR(l.bandTop * canvas.y, canvas.y - c.safe.top, 0.5f);
      EXPECT_NEAR(l.bandBottom * canvas.y, c.safe.bottom, 0.5f);
      EXPECT_GT((l.bandRight - l.bandLeft) * canvas.x, c.columnWidth);
      continue;
    }
    EXPECT_NEAR((l.columnLeft + l.columnRight) / 2 * canvas.x, c.safe.left + (canvas.x - c.safe.left - c.safe.right) / 2,
                1.0f);
    EXPECT_NEAR(l.bandTop * canvas.y, canvas.y - c.safe.top - 320, 0.5f);
    EXPECT_NEAR(l.bandBottom * canvas.y, c.safe.bottom + 260, 0.5f);
    EXPECT_EQ(l.bandLeft, l.columnLeft);
    EXPECT_EQ(l.bandRight, l.columnRight);
  }
}

}  // namespace
}  // namespace unpark::test
