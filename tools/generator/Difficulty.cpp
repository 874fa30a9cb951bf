#include "tools/generator/Difficulty.h"

#include <algorithm>

namespace unpark::generator {
namespace {

// After its first level a kind shows up in some levels, more often and in larger numbers later.
int KindCount(int stage, int start, int percent, int most, Rng& rng, bool introduce) {
  if (stage < start) return 0;
  if (introduce && stage == start) return 1;
  if (!rng.Chance(percent)) return 0;
  return rng.Between(1, std::min(most, 1 + (stage - start) / 40));
}

}  // namespace

Recipe RecipeFor(EmLvType mode, int lv, Rng& rng) {
  Recipe r;
  r.mode = mode;
  r.lv = lv;
  const bool ordinary = mode == EmLvType::ORDINARY;
  switch (mode) {
    case EmLvType::ORDINARY: r.stage = lv; break;
    case EmLvType::DIFFICULTY: r.stage = 10 + 6 * lv; break;  // challenges open at level 10
    case EmLvType::BIGCAR: r.stage = 14 + 4 * lv; break;      // offered every 4 levels after 14
    case EmLvType::BOSS: r.bossToLv = 14 + 5 * lv; r.stage = r.bossToLv; break;
  }
  const int s = r.stage;

  if (mode == EmLvType::BOSS) {
    r.width = s < 150 ? 9 : 10;
    r.height = 13;
  } else if (mode == EmLvType::BIGCAR) {
    r.width = s < 70 ? 7 : s < 200 ? 8 : 9;
    r.height = r.width + 3;
  } else {
    static const int kSizes[][3] = {{8, 6, 8}, {20, 7, 9}, {40, 7, 9}, {70, 7, 10}, {120, 8, 10}, {240, 8, 13}};
    r.width = 9;
    r.height = 13;
    for (const auto& sz : kSizes)
      if (s < sz[0]) {
        r.width = sz[1];
        r.height = sz[2];
        break;
      }
  }

  r.cars = std::min(30, 2 + s / 2);
  r.fillPercent = 35 + std::min(35, s / 3);
  switch (mode) {
    case EmLvType::DIFFICULTY: r.fillPercent += 5; break;
    case EmLvType::BIGCAR: r.fillPercent = 50 + std::min(20, s / 8); break;
    case EmLvType::BOSS: r.fillPercent = 60 + std::min(15, s / 10); r.cars = 30; break;
    default: break;
  }
  r.bigCar = mode == EmLvType::BIGCAR;

  r.barriers = KindCount(s, KindStart::kBarriers, 60, 4, rng, ordinary);
  r.boxes = KindCount(s, KindStart::kBoxes, 35, 2, rng, ordinary);
  r.posts = KindCount(s, KindStart::kPosts, 35, 2, rng, ordinary);
  r.walkers = KindCount(s, KindStart::kWalkers, 35, 2, rng, ordinary);
  r.jets = KindCount(s, KindStart::kJets, 35, 2, rng, ordinary);
  r.bigBarrier = mode == EmLvType::BOSS && r.width >= 9 && rng.Chance(30);

  // Flicks beyond one per car: from level 8 most levels need a car moved aside first, two from
  // level 120 (taller lots with room for two jams), three from 200, four from 260; every fourth
  // level is a breather one lower.
  const int target = (s < 8 ? 0 : s < 120 ? 1 : s < 200 ? 2 : s < 260 ? 3 : 4) - (lv % 4 == 3 ? 1 : 0);
  switch (mode) {
    case EmLvType::ORDINARY:
      r.extraLow = std::max(0, target);
      r.extraHigh = r.extraLow + (s < 60 ? 0 : 1);
      break;
    case EmLvType::DIFFICULTY:
      r.extraLow = lv < 18 ? 1 : 2;
      r.extraHigh = r.extraLow + 1;
      break;
    case EmLvType::BIGCAR:
      r.extraLow = 2 + std::min(4, lv / 3);
      r.extraHigh = r.extraLow + 2;
      break;
    case EmLvType::BOSS:
      r.extraLow = 2 + std::min(2, lv / 15);
      r.extraHigh = r.extraLow + 1;
      break;
  }
  // Two jams need a lot of 13 rows or columns (boss lots and the last ordinary ones).
  if (mode != EmLvType::BIGCAR && r.extraLow > 0) r.jams = r.extraLow >= 2 && std::max(r.width, r.height) >= 13 ? 2 : 1;
  return r;
}

}  // namespace unpark::generator
