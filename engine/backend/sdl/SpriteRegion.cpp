#include "engine/backend/sdl/SpriteRegion.h"

#include <algorithm>
#include <cmath>

namespace unpark {
namespace {

// [lo, hi) in pixels of an edge `size` long, widened and aligned to the margin, inside the page.
void Widen(float a, float b, int size, int* lo, int* hi) {
  constexpr int m = kSpriteRegionMargin;
  const int p0 = std::clamp(int(std::floor(std::min(a, b) * float(size))), 0, size);
  const int p1 = std::clamp(int(std::ceil(std::max(a, b) * float(size))), 0, size);
  *lo = std::max(0, p0 - m) / m * m;
  *hi = std::min(size, (p1 + 2 * m - 1) / m * m);
}

}  // namespace

PixelRect SpriteRegion(float u0, float v0, float u1, float v1, int pageW, int pageH) {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  Widen(u0, u1, pageW, &x0, &x1);
  Widen(v0, v1, pageH, &y0, &y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace unpark
