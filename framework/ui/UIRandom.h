#pragma once
// The random draws of the UI animations (scatter layouts, curve heights), seedable for tests.
#include <cstdint>

namespace unpark {

class UIRandom {
 public:
  // 0 .. maxExclusive - 1 (0 when maxExclusive <= 0).
  static int Int(int maxExclusive);
  static void Seed(uint32_t seed);
};

}  // namespace unpark
