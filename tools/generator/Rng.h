#pragma once
// The generator's random numbers: std::mt19937 seeded from (seed, mode, level), so one level comes
// out the same whatever range of levels is generated with it, and draws that do not depend on the
// standard library's distributions, so the same seed gives the same levels on every platform.
#include <cstdint>
#include <random>

namespace unpark::generator {

class Rng {
 public:
  Rng(uint64_t seed, int mode, int lv) {
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32), static_cast<uint32_t>(mode),
                      static_cast<uint32_t>(lv)};
    gen_.seed(seq);
  }
  // Uniform in [0, n); 0 when n <= 1.
  int Below(int n) {
    if (n <= 1) return 0;
    const uint32_t bound = static_cast<uint32_t>(n);
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    uint32_t x;
    do x = static_cast<uint32_t>(gen_()); while (x >= limit);
    return static_cast<int>(x % bound);
  }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }  // inclusive
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937 gen_;
};

}  // namespace unpark::generator
