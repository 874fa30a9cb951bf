#pragma once
// Piece types, motion states, level modes and the rectangles the board measures with.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "tables/EmLvType.h"
#include "tables/EmTType.h"

namespace unpark {

enum class EmMStatus : int32_t { NULL_ = 0, PARK = 1, BALL = 2, WAIT = 3, OUT = 4, ROAD = 5, END = 6 };

// Sides of a rectangle in world units: top is the largest z, right the largest x.
struct S4Side {
  float top = 0, right = 0, bottom = 0, left = 0;
};

// A rectangle in the ground plane; y stands for world z.
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Open overlap: rectangles that only touch do not overlap.
  bool Overlaps(const RectF& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
  // The left and near edges count as inside, the right and far ones do not.
  bool Contains(float px, float pz) const { return px >= x && px < xMax() && pz >= y && pz < yMax(); }
};

// Static facts of one piece type at heading 0.
struct TypeInfo {
  int w = 1, h = 1;            // footprint in cells
  float cw = 0, ch = 0;        // collision size; 0 × 0 when the piece has none
  const char* modelKey = "";   // preloaded model; empty when the type has none
  const char* name = "";
};

const TypeInfo& GetTypeInfo(EmTType t);
// The longest side of any piece's collision rectangle.
float MaxColliderSide();
const char* TypeName(EmTType t);
inline int ToInt(EmTType t) { return static_cast<int>(t); }

inline bool IsCarType(EmTType t) { return ToInt(t) >= 1 && ToInt(t) <= 5; }
inline bool IsBarrierType(EmTType t) {
  int v = ToInt(t);
  return (v >= 6 && v <= 12) || v == 16 || v == 17 || v == 21;
}

// Unit step along a heading, exact for the four axis headings.
inline Vec2 HeadingDir(float deg) {
  if (deg == 0) return {0, 1};
  if (deg == 90) return {1, 0};
  if (deg == 180) return {0, -1};
  if (deg == 270) return {-1, 0};
  float r = deg * kDeg2Rad;
  return {std::sin(r), std::cos(r)};
}

// Moves `from` towards `to` by at most `step`, landing exactly on `to` when it is within reach.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float step) {
  Vec3 d = to - from;
  float len = d.Length();
  if (len <= step || len == 0) return to;
  return from + d / len * step;
}

// Vector equality as the engine's own comparison uses it: within 1e-5.
inline bool SamePos(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

}  // namespace unpark
