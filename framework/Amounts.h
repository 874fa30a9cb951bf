#pragma once
// Currencies and counters of the player record stop at kAmountMax instead of wrapping: a wrapped
// amount is negative, which the save's reader treats as absent, so the player would lose it all.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace unpark {

inline constexpr int32_t kAmountMax = std::numeric_limits<int32_t>::max();

// a + b, held to 0..kAmountMax.
constexpr int32_t AddSaturated(int32_t a, int64_t b) {
  return int32_t(std::clamp<int64_t>(int64_t(a) + b, 0, kAmountMax));
}

// a × b, held to 0..kAmountMax.
constexpr int32_t MulSaturated(int32_t a, int32_t b) {
  return int32_t(std::clamp<int64_t>(int64_t(a) * int64_t(b), 0, kAmountMax));
}

}  // namespace unpark
