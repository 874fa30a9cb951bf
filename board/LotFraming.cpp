#include "board/LotFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace unpark {

namespace {
struct LotBandSlot {
  LotBand band;
};

// The cars' roofs over the far edge also need room, and the band keeps a little air at its edges.
constexpr float kRoofHeight = 1.2f, kAirFraction = 0.03f;
}  // namespace

LotBand& CurrentLotBand() { return World::Current().Get<LotBandSlot>().band; }

void FrameLot(Camera& cam, float w, float h, const LotBand& band) {
  const float screenW = float(Screen::width()), screenH = float(Screen::height());
  Node* n = cam.node();
  if (!n || w <= 0 || h <= 0 || screenW <= 0 || screenH <= 0) return;
  const float bw = (band.right - band.left) * screenW, bh = (band.top - band.bottom) * screenH;
  if (bw <= 1 || bh <= 1) return;
  const float tx0 = band.left * screenW + kAirFraction * bw, tx1 = band.right * screenW - kAirFraction * bw;
  const float ty0 = band.bottom * screenH + kAirFraction * bh, ty1 = band.top * screenH - kAirFraction * bh;
  const float hx = w / 2 + kLotFrameMargin + std::max(0.0f, band.sideRoom), hz = h / 2 + kLotFrameMargin;
  const Vec3 pts[8] = {{-hx, 0, -hz}, {hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz},
                       {-hx, kRoofHeight, -hz}, {hx, kRoofHeight, -hz}, {-hx, kRoofHeight, hz}, {hx, kRoofHeight, hz}};
  const Vec3 right = n->rotation().Rotate({1, 0, 0}), up = n->rotation().Rotate({0, 1, 0});
  const float tanHalf = std::tan(cam.fieldOfView * 0.5f * kDeg2Rad);
  struct Box {
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    bool behind = false;
  };
  auto measure = [&] {
    Box b;
    for (Vec3 p : pts) {
      Vec3 s = cam.WorldToScreenPoint(p);
      b.behind = b.behind || s.z <= 0;
      b.x0 = std::min(b.x0, s.x), b.x1 = std::max(b.x1, s.x), b.y0 = std::min(b.y0, s.y), b.y1 = std::max(b.y1, s.y);
    }
    return b;
  };
  // Scale about the lot's centre (the size on screen goes with the inverse of the distance), then
  // slide across the view; a few rounds settle both.
  for (int round = 0; round < 24; ++round) {
    Box b = measure();
    if (b.behind) {
      n->localPosition = n->localPosition * 1.5f;
      continue;
    }
    n->localPosition = n->localPosition * std::max((b.x1 - b.x0) / (tx1 - tx0), (b.y1 - b.y0) / (ty1 - ty0));
    b = measure();
    const float perPixel = 2 * n->localPosition.Length() * tanHalf / screenH;
    const float dx = (tx0 + tx1 - b.x0 - b.x1) / 2, dy = (ty0 + ty1 - b.y0 - b.y1) / 2;
    n->localPosition = n->localPosition - right * (dx * perPixel) - up * (dy * perPixel);
  }
}

}  // namespace unpark
