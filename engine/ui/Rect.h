#pragma once
// An axis-aligned rectangle in canvas units: origin at its bottom-left corner, y up.
#include "engine/Math.h"

namespace unpark {

struct UIRect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const UIRect&) const = default;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + w, y + h}; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

}  // namespace unpark
