#pragma once
// The piece type as stored in maps and pieces, and the cells each type covers at heading 0.
// `NULL` is a macro in C++, so the empty-cell marker is spelled `NULL_`.
#include <cstdint>

namespace unpark {

enum class EmTType : int32_t {
  NULL_ = 0,
  CAR0 = 1,
  CAR1 = 2,
  CAR2 = 3,
  CAR3 = 4,
  CAR4 = 5,
  BARRIER0 = 6,
  BARRIER1 = 7,
  BARRIER2 = 8,
  BARRIER3 = 9,
  BARRIER4 = 10,
  BARRIER5 = 11,
  BARRIER6 = 12,
  BOX1 = 13,
  BOX2 = 14,
  ROLE0 = 15,
  BARRIER9 = 16,
  BARRIER10 = 17,
  BARRIER11 = 18,
  COVER = 19,
  BARRIER13 = 20,
  BARRIER14 = 21,
  PILLAR = 22,
  GATEPOLE = 23,
};

constexpr int32_t kEmTTypeCount = 24;

// Columns (w) and rows (h) a piece covers at heading 0 or 180; swapped at 90 or 270.
struct Footprint {
  int32_t w = 1, h = 1;
};

constexpr bool IsKnownTType(int32_t t) { return t >= 0 && t < kEmTTypeCount; }

constexpr Footprint BaseFootprint(EmTType t) {
  switch (t) {
    case EmTType::CAR0: return {2, 2};
    case EmTType::CAR1: return {2, 3};
    case EmTType::CAR2: return {2, 4};
    case EmTType::CAR3: return {3, 5};
    case EmTType::CAR4: return {2, 3};
    case EmTType::BARRIER4: return {2, 2};
    case EmTType::BARRIER10: return {4, 4};
    case EmTType::COVER: return {2, 2};
    case EmTType::PILLAR: return {2, 1};
    default: return {1, 1};
  }
}

// The name used in logs ("CAR0", "NULL").
const char* EmTTypeName(EmTType t);

}  // namespace unpark
