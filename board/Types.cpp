/*
 * Answers size, collision and model questions about a piece type from one constant table, indexed
 * by the type's integer value. Values outside the table get a 1 × 1 entry with no collider and no
 * model.
 */
#include "board/Types.h"

#include <algorithm>

namespace unpark {

namespace {
// A row's position is its type's number, so inserting a row in the middle shifts the later types
// and breaks the number ranges in IsCarType and IsBarrierType.
const TypeInfo kTypes[] = {
    {1, 1, 0, 0, "tile_null", "NULL"},
    {2, 2, 2, 2, "car2_2", "CAR0"},
    {2, 3, 2, 3, "car2_3", "CAR1"},
    {2, 4, 2, 4, "car2_4", "CAR2"},
    {3, 5, 3, 5, "car3_5", "CAR3"},
    {2, 3, 2, 3, "car2_3", "CAR4"},
    {1, 1, 1, 1, "barrier0", "BARRIER0"},
    {1, 1, 1, 1, "barrier1", "BARRIER1"},
    {1, 1, 1, 1, "barrier2", "BARRIER2"},
    {1, 1, 1, 1, "barrier3", "BARRIER3"},
    {2, 2, 2, 2, "barrier4", "BARRIER4"},
    {1, 1, 0.5f, 1, "barrier5", "BARRIER5"},
    {1, 1, 1, 1, "barrier6", "BARRIER6"},
    {1, 1, 1, 1, "box1", "BOX1"},
    {1, 1, 1, 1, "box1", "BOX2"},
    {1, 1, 0.65f, 0.65f, "role", "ROLE0"},
    {1, 1, 1, 1, "barrier9", "BARRIER9"},
    {4, 4, 4, 4, "barrier10", "BARRIER10"},
    {1, 1, 0, 0, "", "BARRIER11"},
    {2, 2, 1.6f, 1.6f, "barrier12", "COVER"},
    {1, 1, 0, 0, "barrier13", "BARRIER13"},
    {1, 1, 1, 1, "barrier14", "BARRIER14"},
    {2, 1, 2, 1, "barrier15", "PILLAR"},
    {1, 1, 0, 0, "gatepole", "GATEPOLE"},
};
const TypeInfo kUnknown{1, 1, 0, 0, "", "UNKNOWN"};
}  // namespace

const TypeInfo& GetTypeInfo(EmTType t) {
  int v = ToInt(t);
  if (v < 0 || v >= static_cast<int>(std::size(kTypes))) return kUnknown;
  return kTypes[v];
}

float MaxColliderSide() {
  // Scanned on the first call and kept, as the table is constant. The 3 × 5 collider of car3_5
  // makes the result 5.
  static const float side = [] {
    float m = 0;
    for (const TypeInfo& t : kTypes) m = std::max({m, t.cw, t.ch});
    return m;
  }();
  return side;
}

const char* TypeName(EmTType t) { return EmTTypeName(t); }

}  // namespace unpark
