#include "tools/generator/LevelGenerator.h"

#include <algorithm>
#include <cstdlib>

#include "tables/MapChecks.h"
#include "tables/MapConfig.h"

namespace unpark::generator {
namespace {

class Grid {
 public:
  Grid(int w, int h) : w_(w), h_(h), used_(static_cast<size_t>(w * h), false) {}
  bool Free(int c0, int r0, int w, int h) const {
    if (c0 < 0 || r0 < 0 || c0 + w > w_ || r0 + h > h_) return false;
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c)
        if (used_[static_cast<size_t>(c + r * w_)]) return false;
    return true;
  }
  void Take(int c0, int r0, int w, int h) {
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) used_[static_cast<size_t>(c + r * w_)] = true;
  }

 private:
  int w_, h_;
  std::vector<bool> used_;
};

constexpr int kAngles[] = {0, 90, 180, 270};

// Puts a piece of type t at a random free place; `inner` keeps it off the lot's outer ring.
bool PlaceRandom(Grid& grid, const Recipe& r, Rng& rng, EmTType t, int angle, bool inner, std::vector<TileData>& out,
                 int color = 0) {
  Footprint f = MapChecks::FootprintAt(t, MapChecks::Heading(angle));
  const int m = inner ? 1 : 0;
  for (int attempt = 0; attempt < 60; ++attempt) {
    int c0 = rng.Between(m, r.width - f.w - m), r0 = rng.Between(m, r.height - f.h - m);
    if (!grid.Free(c0, r0, f.w, f.h)) continue;
    grid.Take(c0, r0, f.w, f.h);
    out.push_back({t, c0 + r0 * r.width, angle, color, {}});
    return true;
  }
  return false;
}

// A pedestrian walking a straight leg of 2 to 4 cells, none of them taken.
void PlaceWalker(Grid& grid, const Recipe& r, Rng& rng, std::vector<TileData>& out) {
  for (int attempt = 0; attempt < 60; ++attempt) {
    bool across = rng.Chance(50);
    int len = rng.Between(2, 4);
    int w = across ? len : 1, h = across ? 1 : len;
    int c0 = rng.Between(0, r.width - w), r0 = rng.Between(0, r.height - h);
    if (!grid.Free(c0, r0, w, h)) continue;
    grid.Take(c0, r0, w, h);
    int start = c0 + r0 * r.width;
    int end = across ? start + len - 1 : start + (len - 1) * r.width;
    if (rng.Chance(50)) std::swap(start, end);
    out.push_back({EmTType::ROLE0, start, 0, 0, {end}});
    return;
  }
}

EmTType CarType(const Recipe& r, Rng& rng) {
  int roll = rng.Below(r.stage >= 6 ? 9 : 7);
  return roll < 3 ? EmTType::CAR0 : roll < 7 ? EmTType::CAR1 : EmTType::CAR2;
}

int Score(const Recipe& r, const Grade& g) {
  int measure = r.bigCar ? g.optimal : g.optimal - g.cars;
  if (measure < r.extraLow) return r.extraLow - measure;
  if (measure > r.extraHigh) return measure - r.extraHigh;
  return 0;
}

}  // namespace

MapTile DrawLot(const Recipe& r, Rng& rng) {
  MapTile m;
  m.emlvt = r.mode;
  m.lv = r.lv;
  m.key = MapConfig::LevelKey(r.mode, r.lv);
  m.width = r.width;
  m.height = r.height;
  m.bossToLv = r.bossToLv;
  // A rescue level is won by the big car only with a time limit; the real one comes with the limits.
  m.limitTime = r.bigCar ? 60 : 0;
  Grid grid(r.width, r.height);
  std::vector<TileData> cars, others;
  auto color = [&]() { return rng.Between(1, 3); };

  if (r.bigCar) PlaceRandom(grid, r, rng, EmTType::CAR3, kAngles[rng.Below(4)], false, cars, color());
  if (r.bigBarrier) PlaceRandom(grid, r, rng, EmTType::BARRIER10, 0, false, others);
  static const EmTType kSmallBarriers[] = {EmTType::BARRIER0, EmTType::BARRIER1, EmTType::BARRIER2, EmTType::BARRIER3,
                                           EmTType::BARRIER6, EmTType::BARRIER9, EmTType::BARRIER14};
  for (int i = 0; i < r.barriers; ++i) {
    EmTType t = r.stage >= 30 && rng.Chance(20) ? EmTType::BARRIER4 : kSmallBarriers[rng.Below(7)];
    PlaceRandom(grid, r, rng, t, 0, false, others);
  }
  // Posts off the outer ring: on the ring the game nudges them outwards off the grid.
  for (int i = 0; i < r.posts; ++i) PlaceRandom(grid, r, rng, EmTType::PILLAR, kAngles[rng.Below(2)], true, others);
  for (int i = 0; i < r.jets; ++i) PlaceRandom(grid, r, rng, EmTType::COVER, 0, false, others);
  for (int i = 0; i < r.walkers; ++i) PlaceWalker(grid, r, rng, others);
  for (int i = 0; i < r.boxes; ++i)
    PlaceRandom(grid, r, rng, rng.Chance(30) ? EmTType::BOX2 : EmTType::BOX1, 0, false, others);

  const int cells = r.width * r.height;
  int covered = 0;
  bool gift = r.mode == EmLvType::ORDINARY && r.stage >= 25 && rng.Chance(25);
  int placed = 0;
  for (int attempt = 0; attempt < 400 && placed < r.cars && covered * 100 < r.fillPercent * cells; ++attempt) {
    EmTType t = CarType(r, rng);
    if (gift && t == EmTType::CAR1) {
      t = EmTType::CAR4;
      gift = false;
    }
    if (PlaceRandom(grid, r, rng, t, kAngles[rng.Below(4)], false, cars, color())) {
      Footprint f = BaseFootprint(t);
      covered += f.w * f.h;
      ++placed;
    } else if (t == EmTType::CAR4) {
      gift = true;
    }
  }
  m.tiles = std::move(cars);
  m.tiles.insert(m.tiles.end(), others.begin(), others.end());
  return m;
}

GeneratedLevel GenerateLevel(EmLvType mode, int lv, uint64_t seed) {
  Rng rng(seed, static_cast<int>(mode), lv);
  Recipe recipe = RecipeFor(mode, lv, rng);
  solver::SolveOptions options{.maxStates = mode == EmLvType::BOSS ? 600'000u : 200'000u};
  GeneratedLevel best;
  int bestScore = -1;
  for (int n = 1;; ++n) {
    // Lots that keep failing get sparser, so every level ends with a solvable one.
    if (n % 30 == 0) {
      recipe.fillPercent = std::max(15, recipe.fillPercent - 5);
      recipe.cars = std::max(2, recipe.cars - 1);
    }
    MapTile m = DrawLot(recipe, rng);
    Grade g = GradeMap(m, options);
    bool usable = g.solvable && g.cars > 0 && (!recipe.bigCar || g.optimal >= 2);
    if (usable) {
      int score = Score(recipe, g);
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        best.map = std::move(m);
        best.grade = std::move(g);
        best.candidates = n;
      }
    }
    if (bestScore == 0 || (bestScore > 0 && n >= 40) || n >= 400) break;
  }
  if (bestScore < 0) {
    // Nothing solvable in 400 draws (not seen in practice): a lot with one free car.
    best.map = MapTile{};
    best.map.key = MapConfig::LevelKey(mode, lv);
    best.map.emlvt = mode;
    best.map.lv = lv;
    best.map.width = recipe.width;
    best.map.height = recipe.height;
    best.map.bossToLv = recipe.bossToLv;
    best.map.tiles.push_back({recipe.bigCar ? EmTType::CAR3 : EmTType::CAR1, 0, 0, 1, {}});
    best.grade = GradeMap(best.map, options);
  }
  Limits l = LimitsFor(mode, lv, best.grade.optimal, best.grade.cars);
  best.map.limitStep = l.limitStep;
  best.map.starStep3 = l.starStep3;
  best.map.starStep2 = l.starStep2;
  best.map.limitTime = l.limitTime;
  best.map.starStep1 = 0;
  return best;
}

std::vector<GeneratedLevel> GenerateLevels(EmLvType mode, int first, int count, uint64_t seed) {
  std::vector<GeneratedLevel> out;
  for (int lv = first; lv < first + count; ++lv) out.push_back(GenerateLevel(mode, lv, seed));
  return out;
}

}  // namespace unpark::generator
