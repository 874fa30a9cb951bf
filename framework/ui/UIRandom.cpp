/*
 * Draws from one generator held by the current World, randomly seeded until Seed resets it.
 */
#include "framework/ui/UIRandom.h"

#include "engine/World.h"

#include <random>

namespace unpark {
namespace {
struct Generator {
  std::mt19937 g{std::random_device{}()};
};
std::mt19937& Gen() { return World::Current().Get<Generator>().g; }
}  // namespace

int UIRandom::Int(int maxExclusive) {
  if (maxExclusive <= 0) return 0;
  // Both bounds are inclusive, hence the - 1: Int(3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(0, maxExclusive - 1)(Gen());
}

void UIRandom::Seed(uint32_t seed) { Gen().seed(seed); }

}  // namespace unpark
