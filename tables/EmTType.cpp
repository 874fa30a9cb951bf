/*
 * Gives a piece type its log name by using the enum value as an index, so the names must stay in
 * the order of the enum.
 */
#include "tables/EmTType.h"

namespace unpark {

const char* EmTTypeName(EmTType t) {
  static const char* const names[kEmTTypeCount] = {
      "NULL",     "CAR0",     "CAR1",     "CAR2",      "CAR3",      "CAR4",      "BARRIER0", "BARRIER1",
      "BARRIER2", "BARRIER3", "BARRIER4", "BARRIER5",  "BARRIER6",  "BOX1",      "BOX2",     "ROLE0",
      "BARRIER9", "BARRIER10", "BARRIER11", "COVER",   "BARRIER13", "BARRIER14", "PILLAR",   "GATEPOLE",
  };
  int32_t v = static_cast<int32_t>(t);
  // Values outside the enum's range must not reach the array.
  return IsKnownTType(v) ? names[v] : "UNKNOWN";
}

}  // namespace unpark
