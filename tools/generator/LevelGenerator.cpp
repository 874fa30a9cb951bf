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

namespace {

// The cells a lot's pieces take, pedestrian routes included.
Grid Occupancy(const MapTile& m) {
  Grid grid(m.width, m.height);
  for (const TileData& t : m.tiles) {
    Footprint f = MapChecks::FootprintAt(t.emtt, MapChecks::Heading(t.angle));
    grid.Take(t.idx % m.width, t.idx / m.width, f.w, f.h);
    int from = t.idx;
    for (int32_t to : t.rs) {
      int ca = from % m.width, ra = from / m.width, cb = to % m.width, rb = to / m.width;
      grid.Take(std::min(ca, cb), std::min(ra, rb), std::abs(ca - cb) + 1, std::abs(ra - rb) + 1);
      from = to;
    }
  }
  return grid;
}

bool IsSmallCar(EmTType t) { return t == EmTType::CAR0 || t == EmTType::CAR1 || t == EmTType::CAR2 || t == EmTType::CAR4; }

int Covered(const MapTile& m) {
  int n = 0;
  for (const TileData& t : m.tiles)
    if (IsSmallCar(t.emtt)) n += BaseFootprint(t.emtt).w * BaseFootprint(t.emtt).h;
  return n;
}

bool IsSmallBlock(EmTType t) {
  return t == EmTType::BOX1 || t == EmTType::BOX2 || (t >= EmTType::BARRIER0 && t <= EmTType::BARRIER3) ||
         t == EmTType::BARRIER6 || t == EmTType::BARRIER9 || t == EmTType::BARRIER14;
}

// How many boxes and small barriers a level of the recipe may end up with.
int BlockRoom(const Recipe& r) {
  int n = 0;
  if (r.stage >= KindStart::kBarriers) n += 2 + r.stage / 40;
  if (r.stage >= KindStart::kBoxes) n += 1 + r.stage / 50;
  return std::min(n, 8);
}

EmTType BlockType(const Recipe& r, Rng& rng) {
  static const EmTType kWalls[] = {EmTType::BARRIER0, EmTType::BARRIER1, EmTType::BARRIER2, EmTType::BARRIER3,
                                   EmTType::BARRIER6, EmTType::BARRIER9, EmTType::BARRIER14};
  if (r.stage >= KindStart::kBoxes && rng.Chance(50)) return rng.Chance(30) ? EmTType::BOX2 : EmTType::BOX1;
  return kWalls[rng.Below(7)];
}

// One small change to the lot: add, take away, move or turn a car, or add or move a box or a
// small barrier (once the curve has brought them in).
MapTile Mutate(const MapTile& m, const Recipe& r, Rng& rng) {
  MapTile next = m;
  std::vector<size_t> small, blocks;
  for (size_t k = 0; k < m.tiles.size(); ++k) {
    if (IsSmallCar(m.tiles[k].emtt)) small.push_back(k);
    if (IsSmallBlock(m.tiles[k].emtt)) blocks.push_back(k);
  }
  int kind = rng.Below(BlockRoom(r) > 0 ? 13 : 10);
  if (kind >= 10) {
    if (kind == 10 && static_cast<int>(blocks.size()) < BlockRoom(r)) {
      Grid grid = Occupancy(next);
      PlaceRandom(grid, r, rng, BlockType(r, rng), 0, false, next.tiles);
    } else if (!blocks.empty()) {
      size_t k = blocks[static_cast<size_t>(rng.Below(static_cast<int>(blocks.size())))];
      TileData b = next.tiles[k];
      next.tiles.erase(next.tiles.begin() + static_cast<long>(k));
      if (kind == 12) return next;
      Grid grid = Occupancy(next);
      PlaceRandom(grid, r, rng, b.emtt, 0, false, next.tiles);
    }
    return next;
  }
  const bool full = Covered(m) * 100 >= (r.fillPercent + 10) * m.width * m.height;
  if (small.empty() || (kind < 4 && !full)) {
    Grid grid = Occupancy(next);
    std::vector<TileData> added;
    if (PlaceRandom(grid, r, rng, CarType(r, rng), kAngles[rng.Below(4)], false, added, rng.Between(1, 3)))
      next.tiles.insert(next.tiles.begin() + static_cast<long>(small.size()), added.front());
    return next;
  }
  size_t k = small[static_cast<size_t>(rng.Below(static_cast<int>(small.size())))];
  TileData car = next.tiles[k];
  next.tiles.erase(next.tiles.begin() + static_cast<long>(k));
  if (kind == 4) return next;
  Grid grid = Occupancy(next);
  std::vector<TileData> placed;
  if (kind < 7) {
    PlaceRandom(grid, r, rng, car.emtt, kAngles[rng.Below(4)], false, placed, car.color);
  } else {
    car.angle = (car.angle + 90) % 360;
    Footprint f = MapChecks::FootprintAt(car.emtt, MapChecks::Heading(car.angle));
    if (grid.Free(car.idx % m.width, car.idx / m.width, f.w, f.h)) placed.push_back(car);
  }
  if (placed.empty()) return m;
  next.tiles.insert(next.tiles.begin() + static_cast<long>(k), placed.front());
  return next;
}

}  // namespace

GeneratedLevel GenerateLevel(EmLvType mode, int lv, uint64_t seed) {
  Rng rng(seed, static_cast<int>(mode), lv);
  Recipe recipe = RecipeFor(mode, lv, rng);
  // Lots whose search runs long are not what players solve by eye: cap and drop them.
  solver::SolveOptions options{.maxStates = mode == EmLvType::BOSS ? 150'000u : 40'000u};
  auto usable = [&](const Grade& g) { return g.solvable && g.cars > 0 && (!recipe.bigCar || g.optimal >= 2); };
  auto solve = [&](const MapTile& m) {
    Grade g;
    std::string error;
    auto puzzle = solver::Puzzle::Build(m, &error);
    if (!puzzle) return g;
    g.cars = static_cast<int>(puzzle->cars.size());
    solver::SolveResult res = solver::Solve(*puzzle, options);
    g.solvable = res.solvable;
    g.optimal = res.moves;
    return g;
  };

  // A first solvable lot; lots that keep failing get sparser.
  GeneratedLevel best;
  Grade grade;
  for (int n = 1;; ++n) {
    if (n % 30 == 0) {
      recipe.fillPercent = std::max(15, recipe.fillPercent - 5);
      recipe.cars = std::max(2, recipe.cars - 1);
    }
    best.map = DrawLot(recipe, rng);
    grade = solve(best.map);
    best.candidates = n;
    if (usable(grade)) break;
    if (n >= 400) {  // not seen in practice: a lot with one free car
      best.map.tiles.assign(1, {recipe.bigCar ? EmTType::CAR3 : EmTType::CAR1, 0, 0, 1, {}});
      grade = solve(best.map);
      break;
    }
  }

  // Then small changes to the cars, kept while the optimum moves towards the recipe's band and
  // the lot fills up to the recipe's share.
  const int cells = recipe.width * recipe.height;
  auto rank = [&](const MapTile& m, const Grade& g) {
    int full = std::min(Covered(m), recipe.fillPercent * cells / 100);
    return std::pair<int, int>{Score(recipe, g), -full};
  };
  auto current = rank(best.map, grade);
  const int rounds = mode == EmLvType::BOSS ? 200 : mode == EmLvType::ORDINARY ? 80 + std::min(120, lv) : 160;
  for (int i = 0; i < rounds; ++i) {
    if (current.first == 0 && -current.second >= recipe.fillPercent * cells / 100) break;
    MapTile next = Mutate(best.map, recipe, rng);
    if (recipe.cars > 0 && static_cast<int>(next.tiles.size()) > static_cast<int>(best.map.tiles.size()) &&
        grade.cars >= recipe.cars + 1)
      continue;
    Grade g = solve(next);
    if (!usable(g)) continue;
    auto r = rank(next, g);
    if (r <= current) {
      current = r;
      best.map = std::move(next);
      grade = g;
    }
  }
  best.grade = GradeMap(best.map, options);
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
