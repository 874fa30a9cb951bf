// The camera fits the lot into the band the HUD leaves free, at every lot size and screen shape.
#include <algorithm>

#include "board/LotFraming.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "tests/level/game_fixture.h"

namespace unpark::test {
namespace {

using LotFramingTest = GameTest;

TEST_F(LotFramingTest, TheLotFillsTheBandBetweenTheBarsAndStaysInsideIt) {
  struct Screen_ {
    int w, h;
    LotBand band;
  };
  const Screen_ screens[] = {
      {720, 1280, {0, 1, 0.14f, 0.83f, true}},        // 9:16
      {1080, 2340, {0, 1, 0.11f, 0.86f, true}},       // 9:19.5
      {1080, 2400, {0, 1, 0.11f, 0.87f, true}},       // 9:20
      {1536, 2048, {0, 1, 0.13f, 0.83f, true}},       // 3:4
      {1280, 720, {0.34f, 0.66f, 0.14f, 0.83f, true}},  // landscape: a centred column
      {1920, 1080, {0, 0.68f, 0, 1, true, kRoadRoom}},  // landscape: the column beside the board, road clear of it
  };
  const struct { int w, h; } lots[] = {{3, 3}, {6, 8}, {10, 13}, {20, 20}, {30, 12}};
  for (const auto& s : screens)
    for (const auto& lot : lots) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " lot " + std::to_string(lot.w) + "x" +
                   std::to_string(lot.h));
      Screen::SetSize(s.w, s.h);
      Build(lot.w, lot.h, {}, 3, 0);
      Camera* cam = Camera::main();
      ASSERT_NE(cam, nullptr);
      const Vec3 angles = cam->node()->localEulerAngles();
      FrameLot(*cam, float(lot.w), float(lot.h), s.band);
      EXPECT_NEAR(Vec3::Distance(cam->node()->localEulerAngles(), angles), 0, 1e-3);
      // The lot with its margin round it (and the road beside it, when asked).
      const float hx = lot.w / 2.0f + kLotFrameMargin + s.band.sideRoom, hz = lot.h / 2.0f + kLotFrameMargin;
      float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
      for (float x : {-hx, hx})
        for (float z : {-hz, hz}) {
          Vec3 p = cam->WorldToScreenPoint({x, 0, z});
          x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
      const float bx0 = s.band.left * s.w, bx1 = s.band.right * s.w;
      const float by0 = s.band.bottom * s.h, by1 = s.band.top * s.h;
      EXPECT_GE(x0, bx0);
      EXPECT_LE(x1, bx1);
      EXPECT_GE(y0, by0);
      EXPECT_LE(y1, by1);
      // As large as it goes: across most of the band one way or the other.
      EXPECT_GT(std::max((x1 - x0) / (bx1 - bx0), (y1 - y0) / (by1 - by0)), 0.85f);
      game->node()->Destroy();
      Frames(1);
    }
}

}  // namespace
}  // namespace unpark::test
