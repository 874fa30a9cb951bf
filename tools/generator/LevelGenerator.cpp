#include "tools/generator/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "tables/MapChecks.h"
#include "tables/MapConfig.h"
#include "tools/census/TrapCensus.h"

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

EmTType BlockType(Rng& rng) {
  static const EmTType kWalls[] = {EmTType::BARRIER0, EmTType::BARRIER1, EmTType::BARRIER2, EmTType::BARRIER3,
                                   EmTType::BARRIER6, EmTType::BARRIER9, EmTType::BARRIER14};
  return kWalls[rng.Below(7)];
}

// A jam: four cars in a ring, each with one end walled and the other blocked by the next car,
// so nothing can leave until one car slides along the gap beside it, out of its neighbour's way.
// Drawn in an 8 x 7 frame (walls included), turned and mirrored at random.
struct JamPiece {
  EmTType type;
  int c0, r0, w, h;
  bool vertical;
};

// Pieces of a frame `fw` x `fh`, turned and mirrored at random, at a free place of the lot.
// `edge`: against the lot's first or last rows (columns when turned), leaving room for another.
bool PlaceFrame(Grid& grid, const Recipe& r, Rng& rng, const std::vector<JamPiece>& pieces, int fw, int fh, bool edge,
                bool stack, std::vector<TileData>& cars, std::vector<TileData>& walls) {
  const bool fitsFlat = fw <= r.width && fh <= r.height, fitsTurned = fh <= r.width && fw <= r.height;
  if (!fitsFlat && !fitsTurned) return false;
  // A second frame has to find the few places the first one leaves free.
  for (int attempt = 0; attempt < 40; ++attempt) {
    // Stacked frames line up along the lot's long side.
    const bool turn = stack ? r.height < 2 * fh - 1 : fitsFlat && fitsTurned ? rng.Chance(50) : fitsTurned;
    const bool flipX = rng.Chance(50), flipY = rng.Chance(50);
    if (turn ? !fitsTurned : !fitsFlat) return false;
    const int w = turn ? fh : fw, h = turn ? fw : fh;
    int ox = rng.Between(0, r.width - w), oy = rng.Between(0, r.height - h);
    if (edge && turn) ox = rng.Chance(50) ? 0 : r.width - w;
    if (edge && !turn) oy = rng.Chance(50) ? 0 : r.height - h;
    std::vector<JamPiece> placed;
    for (JamPiece p : pieces) {
      if (turn) {
        std::swap(p.c0, p.r0);
        std::swap(p.w, p.h);
        p.vertical = !p.vertical;
      }
      if (flipX) p.c0 = w - p.c0 - p.w;
      if (flipY) p.r0 = h - p.r0 - p.h;
      p.c0 += ox;
      p.r0 += oy;
      if (!grid.Free(p.c0, p.r0, p.w, p.h)) break;
      if (p.type == EmTType::BARRIER0 && !r.wallFree.empty() && r.wallFree[static_cast<size_t>(p.c0 + p.r0 * r.width)])
        break;  // a wall in a trap car's way out
      placed.push_back(p);
    }
    if (placed.size() < pieces.size()) continue;
    for (const JamPiece& p : placed) {
      grid.Take(p.c0, p.r0, p.w, p.h);
      if (p.type == EmTType::BARRIER0) {
        walls.push_back({BlockType(rng), p.c0 + p.r0 * r.width, 0, 0, {}});
      } else {
        int angle = p.vertical ? (rng.Chance(50) ? 0 : 180) : (rng.Chance(50) ? 90 : 270);
        cars.push_back({p.type, p.c0 + p.r0 * r.width, angle, rng.Between(1, 3), {}});
      }
    }
    return true;
  }
  return false;
}

bool PlaceJam(Grid& grid, const Recipe& r, Rng& rng, bool edge, std::vector<TileData>& cars,
              std::vector<TileData>& walls) {
  static const std::vector<JamPiece> kJam = {
      {EmTType::CAR0, 1, 1, 2, 2, true},  {EmTType::CAR0, 5, 1, 2, 2, false}, {EmTType::CAR0, 5, 4, 2, 2, true},
      {EmTType::CAR0, 1, 4, 2, 2, false}, {EmTType::BARRIER0, 1, 0, 1, 1, false}, {EmTType::BARRIER0, 7, 1, 1, 1, false},
      {EmTType::BARRIER0, 5, 6, 1, 1, false}, {EmTType::BARRIER0, 0, 4, 1, 1, false}};
  return PlaceFrame(grid, r, rng, kJam, 8, 7, edge, r.jams > 1, cars, walls);
}

// A trap: four cars that leave one after another, X (walled above) down, then Y (walled on one
// side) across, then B (walled below) up, then T (flush against B) the other way. T has room
// ahead of it up to a wall; flicked that way first it parks across X's way out, and the four
// then wait for each other until Y slides aside: two flicks lost. In an 8 x 6 frame; dx, dy is
// each car's way off the lot.
struct TrapPiece {
  JamPiece piece;
  int dx = 0, dy = 0;
};

const TrapPiece kTrap[] = {
    {{EmTType::CAR0, 3, 3, 2, 2, false}, -1, 0},     {{EmTType::CAR0, 1, 3, 2, 2, true}, 0, -1},
    {{EmTType::CAR0, 1, 1, 2, 2, false}, 1, 0},      {{EmTType::CAR0, 5, 1, 2, 2, true}, 0, 1},
    {{EmTType::BARRIER0, 7, 3, 1, 1, false}, 0, 0},  {{EmTType::BARRIER0, 0, 1, 1, 1, false}, 0, 0},
    {{EmTType::BARRIER0, 1, 5, 1, 1, false}, 0, 0},  {{EmTType::BARRIER0, 5, 0, 1, 1, false}, 0, 0}};

// Whether any cell a piece takes (a pedestrian its whole route) is marked in `cells`.
bool Touches(const MapTile& m, const TileData& t, const std::vector<bool>& cells) {
  Footprint f = MapChecks::FootprintAt(t.emtt, MapChecks::Heading(t.angle));
  std::vector<std::array<int, 4>> rects{{t.idx % m.width, t.idx / m.width, f.w, f.h}};
  int from = t.idx;
  for (int32_t to : t.rs) {
    int ca = from % m.width, ra = from / m.width, cb = to % m.width, rb = to / m.width;
    rects.push_back({std::min(ca, cb), std::min(ra, rb), std::abs(ca - cb) + 1, std::abs(ra - rb) + 1});
    from = to;
  }
  for (const auto& [c0, r0, w, h] : rects)
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c)
        if (c >= 0 && r >= 0 && c < m.width && r < m.height && cells[static_cast<size_t>(c + r * m.width)]) return true;
  return false;
}

bool IsCar(EmTType t) {
  return t == EmTType::CAR0 || t == EmTType::CAR1 || t == EmTType::CAR2 || t == EmTType::CAR3 || t == EmTType::CAR4;
}

// Takes away the fixed pieces (and pedestrians) standing in a trap car's way out.
void KeepWaysOpen(MapTile& m, const Recipe& r) {
  if (r.wallFree.empty()) return;
  std::erase_if(m.tiles, [&](const TileData& t) { return !IsCar(t.emtt) && Touches(m, t, r.wallFree); });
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

  int covered = 0, placed = 0;
  if (!r.reserved.empty()) {
    for (int i = 0; i < r.width * r.height; ++i)
      if (r.reserved[static_cast<size_t>(i)]) grid.Take(i % r.width, i / r.width, 1, 1);
    cars = r.fixedCars;
    others = r.fixedWalls;
    placed += static_cast<int>(cars.size());
    covered += 4 * static_cast<int>(cars.size());
  }
  // Beside a trap (which holds one end of the lot) a jam has room only at the other end.
  for (int i = 0; i < r.jams; ++i)
    if (PlaceJam(grid, r, rng, (r.jams > 1 && i == 0) || !r.reserved.empty(), cars, others)) {
      placed += 4;
      covered += 16;
    }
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
  bool gift = r.mode == EmLvType::ORDINARY && r.stage >= 25 && rng.Chance(25);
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
  KeepWaysOpen(m, r);
  return m;
}

// A trap at a random place of a lot of the recipe's size: its pieces, and the cells its pieces
// and its cars' ways out within its frame take, which nothing else may stand on. False when the
// lot is too small.
bool DrawTrap(Recipe& r, Rng& rng) {
  const int fw = 8, fh = 6;
  // Across the lot's short side at one end of the long one, so that a jam still fits beside it,
  // with X (whose way out the trap closes) leaving over that end.
  const bool tall = r.width < r.height;
  const bool turn = tall ? fw > r.width : fw <= r.height;
  const bool first = rng.Chance(50);
  const bool across = rng.Chance(50);  // the mirror image the other way
  const int w = turn ? fh : fw, h = turn ? fw : fh;
  if (w > r.width || h > r.height) return false;
  int ox = rng.Between(0, r.width - w), oy = rng.Between(0, r.height - h);
  if (tall)
    oy = first ? 0 : r.height - h;
  else
    ox = first ? 0 : r.width - w;
  // X leaves down (right when turned) unmirrored.
  const bool alongEnd = (tall && !turn) || (!tall && turn);
  const bool flipX = turn ? (alongEnd ? first : across) : across;
  const bool flipY = turn ? across : (alongEnd ? first : across);
  r.reserved.assign(static_cast<size_t>(r.width * r.height), false);
  r.fixedCars.clear();
  r.fixedWalls.clear();
  r.wallFree.assign(static_cast<size_t>(r.width * r.height), false);
  auto markIn = [&](std::vector<bool>& cells, int c0, int r0, int cw, int ch) {
    for (int y = std::max(0, r0); y < std::min(r.height, r0 + ch); ++y)
      for (int x = std::max(0, c0); x < std::min(r.width, c0 + cw); ++x) cells[static_cast<size_t>(x + y * r.width)] = true;
  };
  auto mark = [&](int c0, int r0, int cw, int ch) { markIn(r.reserved, c0, r0, cw, ch); };
  auto markWallFree = [&](int c0, int r0, int cw, int ch) { markIn(r.wallFree, c0, r0, cw, ch); };
  for (TrapPiece tp : kTrap) {
    JamPiece& p = tp.piece;
    if (turn) {
      std::swap(p.c0, p.r0);
      std::swap(p.w, p.h);
      std::swap(tp.dx, tp.dy);
      p.vertical = !p.vertical;
    }
    if (flipX) p.c0 = w - p.c0 - p.w, tp.dx = -tp.dx;
    if (flipY) p.r0 = h - p.r0 - p.h, tp.dy = -tp.dy;
    p.c0 += ox;
    p.r0 += oy;
    mark(p.c0, p.r0, p.w, p.h);
    // The ways out within the frame; beyond it cars may stand in them (they can move), fixed
    // pieces not (they would shut a trap car in for good).
    if (tp.dx < 0) mark(ox, p.r0, p.c0 - ox, p.h), markWallFree(0, p.r0, ox, p.h);
    if (tp.dx > 0) mark(p.c0 + p.w, p.r0, ox + w - p.c0 - p.w, p.h), markWallFree(ox + w, p.r0, r.width, p.h);
    if (tp.dy < 0) mark(p.c0, oy, p.w, p.r0 - oy), markWallFree(p.c0, 0, p.w, oy);
    if (tp.dy > 0) mark(p.c0, p.r0 + p.h, p.w, oy + h - p.r0 - p.h), markWallFree(p.c0, oy + h, p.w, r.height);
    if (p.type == EmTType::BARRIER0) {
      r.fixedWalls.push_back({BlockType(rng), p.c0 + p.r0 * r.width, 0, 0, {}});
    } else {
      int angle = p.vertical ? (rng.Chance(50) ? 0 : 180) : (rng.Chance(50) ? 90 : 270);
      r.fixedCars.push_back({p.type, p.c0 + p.r0 * r.width, angle, rng.Between(1, 3), {}});
    }
  }
  return true;
}

namespace {

// The cells a lot's pieces take, pedestrian routes included, and the cells `reserved` keeps free.
Grid Occupancy(const MapTile& m, const std::vector<bool>& reserved) {
  Grid grid(m.width, m.height);
  for (int i = 0; i < static_cast<int>(reserved.size()); ++i)
    if (reserved[static_cast<size_t>(i)]) grid.Take(i % m.width, i / m.width, 1, 1);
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
  if (r.stage >= KindStart::kBarriers) n += 3 + r.stage / 30;
  return std::min(n, 10);
}

// A small barrier on the lot's edge at the end of one of a car's lanes: the car can then leave
// only the other way, which is what makes cars wait for each other and slides pay off.
MapTile AddDeadEnd(const MapTile& m, Rng& rng, const std::vector<size_t>& small, const std::vector<bool>& reserved) {
  MapTile next = m;
  if (small.empty()) return next;
  const TileData& car = m.tiles[small[static_cast<size_t>(rng.Below(static_cast<int>(small.size())))]];
  Footprint f = MapChecks::FootprintAt(car.emtt, MapChecks::Heading(car.angle));
  const int c0 = car.idx % m.width, r0 = car.idx / m.width;
  const bool vertical = MapChecks::Heading(car.angle) % 180 == 0;
  const bool low = rng.Chance(50);
  const int lane = rng.Below(2);
  int col = vertical ? c0 + lane : (low ? 0 : m.width - 1);
  int row = vertical ? (low ? 0 : m.height - 1) : r0 + lane;
  if (vertical ? f.w < 2 : f.h < 2) return next;
  Grid grid = Occupancy(next, reserved);
  if (!grid.Free(col, row, 1, 1)) return next;
  next.tiles.push_back({BlockType(rng), col + row * m.width, 0, 0, {}});
  return next;
}

// One small change to the lot: add, take away, move or turn a car, or add or move a box or a
// small barrier (once the curve has brought them in), or close one end of a car's lanes.
MapTile MutateOnce(const MapTile& m, const Recipe& r, Rng& rng) {
  MapTile next = m;
  std::vector<size_t> small, blocks;
  for (size_t k = 0; k < m.tiles.size(); ++k) {
    if (!r.reserved.empty() && Touches(m, m.tiles[k], r.reserved)) continue;  // a trap's piece stays
    if (IsSmallCar(m.tiles[k].emtt)) small.push_back(k);
    if (IsSmallBlock(m.tiles[k].emtt)) blocks.push_back(k);
  }
  int kind = rng.Below(BlockRoom(r) > 0 ? 15 : 10);
  if (kind >= 13) {
    if (static_cast<int>(blocks.size()) >= BlockRoom(r)) return next;
    return AddDeadEnd(m, rng, small, r.reserved);
  }
  if (kind >= 10) {
    if (kind == 10 && static_cast<int>(blocks.size()) < BlockRoom(r)) {
      Grid grid = Occupancy(next, r.reserved);
      PlaceRandom(grid, r, rng, BlockType(rng), 0, false, next.tiles);
    } else if (!blocks.empty()) {
      size_t k = blocks[static_cast<size_t>(rng.Below(static_cast<int>(blocks.size())))];
      TileData b = next.tiles[k];
      next.tiles.erase(next.tiles.begin() + static_cast<long>(k));
      if (kind == 12) return next;
      Grid grid = Occupancy(next, r.reserved);
      PlaceRandom(grid, r, rng, b.emtt, 0, false, next.tiles);
    }
    return next;
  }
  const bool full = Covered(m) * 100 >= (r.fillPercent + 10) * m.width * m.height;
  if (small.empty() || (kind < 4 && !full)) {
    Grid grid = Occupancy(next, r.reserved);
    std::vector<TileData> added;
    if (PlaceRandom(grid, r, rng, CarType(r, rng), kAngles[rng.Below(4)], false, added, rng.Between(1, 3)))
      next.tiles.insert(next.tiles.begin() + static_cast<long>(small.size()), added.front());
    return next;
  }
  size_t k = small[static_cast<size_t>(rng.Below(static_cast<int>(small.size())))];
  TileData car = next.tiles[k];
  next.tiles.erase(next.tiles.begin() + static_cast<long>(k));
  if (kind == 4) return next;
  Grid grid = Occupancy(next, r.reserved);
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

MapTile Mutate(const MapTile& m, const Recipe& r, Rng& rng) {
  MapTile next = MutateOnce(m, r, rng);
  KeepWaysOpen(next, r);
  return next;
}

}  // namespace

namespace {

// The slack (flicks to spare after a perfect game, at least one and at most `most`) that makes the
// costliest first flick that moves a car lose the level: the moves it leaves fall short of the
// optimum after it. 0 when no first flick costs two flicks or more.
int TrapSlack(const MapTile& map, int optimal, int most, const solver::SolveOptions& options) {
  int worst = -1;
  for (const census::FirstFlick& f : census::StaticFirstFlicks(map, options)) {
    if (f.lost || f.unknown || !f.moved) continue;
    if (f.optimumAfter < 0) return most;  // no limit saves that level
    worst = std::max(worst, f.optimumAfter);
  }
  // A flick leaving `after` to do loses under limit L when after > L - 1.
  return worst >= optimal + 1 ? std::min(most, worst - optimal) : 0;
}

int CountTraps(const MapTile& map, const solver::SolveOptions& options) {
  int n = 0;
  const int left = census::MovesLeftAfterFirst(map);
  for (const census::FirstFlick& f : census::StaticFirstFlicks(map, options)) n += f.moved && census::Loses(f, left);
  return n;
}

// A first solvable lot (lots that keep failing get sparser and lose jams), then small changes, kept while the
// optimum moves towards the recipe's band and the lot fills up to the recipe's share.
template <class Usable, class Solve, class Rank>
Grade Climb(Recipe& recipe, Rng& rng, const Usable& usable, const Solve& solve, const Rank& rank, MapTile& map,
            int& drawn) {
  Grade grade;
  for (int n = 1;; ++n) {
    if (n % 100 == 0 && recipe.jams > 0) --recipe.jams;  // jams that keep locking up the lot
    if (n % 30 == 0) {
      recipe.fillPercent = std::max(15, recipe.fillPercent - 5);
      recipe.cars = std::max(2, recipe.cars - 1);
    }
    map = DrawLot(recipe, rng);
    grade = solve(map);
    ++drawn;
    if (usable(grade)) break;
    if (n >= 400) {  // not seen in practice: a lot with one free car
      map.tiles.assign(1, {recipe.bigCar ? EmTType::CAR3 : EmTType::CAR1, 0, 0, 1, {}});
      return solve(map);
    }
  }
  const int cells = recipe.width * recipe.height;
  auto current = rank(map, grade);
  const EmLvType mode = recipe.mode;
  const int rounds = mode == EmLvType::BOSS ? 200 : mode == EmLvType::ORDINARY ? 80 + std::min(120, recipe.lv) : 160;
  for (int i = 0; i < rounds; ++i) {
    if (current.first == 0 && -current.second >= recipe.fillPercent * cells / 100) break;
    MapTile next = Mutate(map, recipe, rng);
    if (recipe.cars > 0 && static_cast<int>(next.tiles.size()) > static_cast<int>(map.tiles.size()) &&
        grade.cars >= recipe.cars + 1)
      continue;
    Grade g = solve(next);
    if (!usable(g)) continue;
    auto r = rank(next, g);
    if (r <= current) {
      current = r;
      map = std::move(next);
      grade = g;
    }
  }
  return grade;
}

GeneratedLevel GenerateOnce(EmLvType mode, int lv, Rng& rng, bool wantTrap) {
  Recipe recipe = RecipeFor(mode, lv, rng);
  if (wantTrap) DrawTrap(recipe, rng);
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

  // Climbs from fresh lots until one lands in the band (a climb can get stuck on a lot whose
  // jam a filler car spoiled), keeping the best.
  const int cells = recipe.width * recipe.height;
  auto rank = [&](const MapTile& m, const Grade& g) {
    int full = std::min(Covered(m), recipe.fillPercent * cells / 100);
    return std::pair<int, int>{Score(recipe, g), -full};
  };
  GeneratedLevel best;
  std::pair<int, int> bestRank{1 << 20, 0};
  const int restarts = mode == EmLvType::ORDINARY ? 4 : 6;
  int drawn = 0;
  for (int attempt = 0; attempt < restarts && bestRank.first > 0; ++attempt) {
    GeneratedLevel level;
    Grade grade = Climb(recipe, rng, usable, solve, rank, level.map, drawn);
    auto r = rank(level.map, grade);
    if (r < bestRank) {
      bestRank = r;
      best = std::move(level);
    }
  }
  best.candidates = drawn;
  best.grade = GradeMap(best.map, options);
  Limits l = LimitsFor(mode, lv, best.grade.optimal, best.grade.cars);
  if (wantTrap && best.grade.solvable) {
    const int slack = TrapSlack(best.map, best.grade.optimal, l.limitStep - best.grade.optimal, options);
    if (slack > 0) l = LimitsWithSlack(mode, lv, best.grade.optimal, best.grade.cars, slack);
  }
  best.map.limitStep = l.limitStep;
  best.map.starStep3 = l.starStep3;
  best.map.starStep2 = l.starStep2;
  best.map.limitTime = l.limitTime;
  best.map.starStep1 = 0;
  if (wantTrap) best.traps = CountTraps(best.map, options);
  return best;
}

}  // namespace

bool WantsTrap(EmLvType mode, int lv) {
  if (mode == EmLvType::BOSS) return true;
  if (mode != EmLvType::ORDINARY || lv < kTrapsFrom) return false;
  // Half the levels up to 199, then all but the breathers.
  return lv < 200 ? lv % 2 == 0 : lv % 4 != 3;
}

GeneratedLevel GenerateLevel(EmLvType mode, int lv, uint64_t seed, const Accept& accept) {
  Rng rng(seed, static_cast<int>(mode), lv);
  const bool wantTrap = WantsTrap(mode, lv);
  GeneratedLevel level = GenerateOnce(mode, lv, rng, wantTrap);
  // Later draws of the same generator: the level stays a function of (seed, mode, lv).
  // A jam can trap the greedy plan (the hint's stand-in) in a loop: such a lot is drawn again too.
  // A level that wants a trap is drawn again while it has none, for a while.
  const int trapTries = wantTrap ? 16 : 0;
  auto keep = [&](int tries) {
    return level.grade.hintMoves >= 0 && (tries > trapTries || level.traps > 0) && (!accept || accept(level.map));
  };
  for (int tries = 1; !keep(tries) && tries < 40 + trapTries; ++tries) level = GenerateOnce(mode, lv, rng, wantTrap);
  return level;
}

std::vector<GeneratedLevel> GenerateLevels(EmLvType mode, int first, int count, uint64_t seed, const Accept& accept) {
  std::vector<GeneratedLevel> out;
  for (int lv = first; lv < first + count; ++lv) out.push_back(GenerateLevel(mode, lv, seed, accept));
  return out;
}

}  // namespace unpark::generator
