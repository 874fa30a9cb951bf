/*
 * Turns a level map into the cell masks and key fields the solver works on. Build checks the map,
 * sorts its tiles into cars, walls, boxes, posts, jets and pedestrian routes, gives each car the
 * routes it must stay out of, and last hands out the bits of the state key. The order matters:
 * routes are matched to cars once both lists are complete, and the key fields depend on the final
 * cars and boxes. StuckCars reads the finished masks and changes nothing.
 */
#include "tools/solver/Puzzle.h"

#include <algorithm>
#include <bit>

#include "tables/MapChecks.h"

namespace unpark::solver {
namespace {

bool IsSolverCar(EmTType t) { return t >= EmTType::CAR0 && t <= EmTType::CAR4; }

// The types the motion tests for collision as barriers.
bool IsWallType(EmTType t) {
  // Types left to the default, such as BARRIER11, match no other branch of Build either, so their
  // cells stay open.
  switch (t) {
    case EmTType::BARRIER0: case EmTType::BARRIER1: case EmTType::BARRIER2: case EmTType::BARRIER3:
    case EmTType::BARRIER4: case EmTType::BARRIER5: case EmTType::BARRIER6: case EmTType::BARRIER9:
    case EmTType::BARRIER10: case EmTType::BARRIER14:
      return true;
    default:
      return false;
  }
}

// Lays the key fields out in 128 bits without letting one straddle the word boundary.
class KeyLayout {
 public:
  std::optional<int> Take(int bits) {
    // A field that would cross bit 64 starts there instead and leaves a gap: with 62 bits used, a
    // 4-bit field takes bits 64 to 67.
    if (next_ < 64 && next_ + bits > 64) next_ = 64;
    if (next_ + bits > 128) return std::nullopt;
    int at = next_;
    next_ += bits;
    return at;
  }

 private:
  int next_ = 0;
};

}  // namespace

std::optional<Puzzle> Puzzle::Build(const MapTile& map, std::string* error) {
  auto fail = [&](std::string what) -> std::optional<Puzzle> {
    if (error) *error = std::move(what);
    return std::nullopt;
  };
  std::vector<std::string> problems = MapChecks::Pieces(map.key, map);
  if (!problems.empty()) return fail(problems.front());
  const int W = map.width, H = map.height;
  // The sides are tested as well as the area: a 32 x 8 lot has just 256 cells, yet is refused.
  if (W * H > kMaxCells || W > 16 || H > 16) return fail("the lot is larger than 16 x 16 cells");

  Puzzle p;
  p.width = W;
  p.height = H;
  p.mode = map.emlvt;
  p.boxAt.assign(static_cast<size_t>(W * H), -1);
  std::vector<CellMask> routes;
  auto rect = [&](int c0, int r0, int w, int h) {
    CellMask m;
    for (int r = r0; r < r0 + h; ++r)
      for (int c = c0; c < c0 + w; ++c) m.Set(c + r * W);
    return m;
  };

  for (size_t k = 0; k < map.tiles.size(); ++k) {
    const TileData& t = map.tiles[k];
    int heading = MapChecks::Heading(t.angle);
    Footprint f = MapChecks::FootprintAt(t.emtt, heading);
    int c0 = t.idx % W, r0 = t.idx / W;
    CellMask cells = rect(c0, r0, f.w, f.h);
    if (IsSolverCar(t.emtt)) {
      PuzzleCar car;
      car.tile = static_cast<int>(k);
      car.type = t.emtt;
      car.vertical = heading == 0 || heading == 180;
      car.len = car.vertical ? f.h : f.w;
      car.lane0 = car.vertical ? c0 : r0;
      car.lanes = car.vertical ? f.w : f.h;
      car.start = car.vertical ? r0 : c0;
      const int dim = car.vertical ? H : W;
      car.range = dim - car.len + 1;
      for (int q = 0; q < dim; ++q)
        car.layer.push_back(car.vertical ? rect(car.lane0, q, car.lanes, 1) : rect(q, car.lane0, 1, car.lanes));
      // With dim 8, len 3 and pos 2, low holds layers 0-1, body 2-4 and high 5-7. At pos 0 low is
      // empty, so nothing can block that side.
      for (int pos = 0; pos < car.range; ++pos) {
        CellMask body, low, high;
        for (int q = pos; q < pos + car.len; ++q) body |= car.layer[static_cast<size_t>(q)];
        for (int q = 0; q < pos; ++q) low |= car.layer[static_cast<size_t>(q)];
        for (int q = pos + car.len; q < dim; ++q) high |= car.layer[static_cast<size_t>(q)];
        car.body.push_back(body);
        car.rayLow.push_back(low);
        car.rayHigh.push_back(high);
      }
      // Must run before the push below, while cars.size() is still the index this car is about to
      // get.
      if (t.emtt == EmTType::CAR3 && map.emlvt == EmLvType::BIGCAR && map.limitTime > 0)
        p.rescueCars.push_back(static_cast<int>(p.cars.size()));
      p.cars.push_back(std::move(car));
    } else if (IsWallType(t.emtt)) {
      p.walls |= cells;
    } else if (t.emtt == EmTType::BOX1 || t.emtt == EmTType::BOX2) {
      p.boxAt[static_cast<size_t>(t.idx)] = static_cast<int>(p.boxCell.size());
      p.boxCell.push_back(t.idx);
      p.boxTile.push_back(static_cast<int>(k));
    } else if (t.emtt == EmTType::PILLAR) {
      p.posts |= cells;
      p.noStop |= cells;
      p.phased = true;
    } else if (t.emtt == EmTType::COVER) {
      p.noStop |= cells;
    } else if (t.emtt == EmTType::ROLE0) {
      int from = t.idx;
      CellMask route;
      route.Set(from);
      // Both end cells belong to a leg, hence the + 1: on a lot 10 wide, 23 to 53 covers column 3,
      // rows 2 to 5.
      for (int32_t to : t.rs) {
        int ca = from % W, ra = from / W, cb = to % W, rb = to / W;
        route |= rect(std::min(ca, cb), std::min(ra, rb), std::abs(ca - cb) + 1, std::abs(ra - rb) + 1);
        from = to;
      }
      routes.push_back(route);
      p.hazards |= route;
    }
  }
  p.noStop |= p.hazards;
  // A car may cross a route that reaches two lanes or more beside its own lanes.
  for (PuzzleCar& car : p.cars)
    for (const CellMask& route : routes) {
      bool far = false;
      route.ForEach([&](int cell) {
        int across = car.vertical ? cell % W : cell / W;
        // With lane0 4 and lanes 2 the car covers 4 and 5: a route touching 2 or 7 is far, one
        // that keeps within 3 to 6 becomes a hazard.
        if (across <= car.lane0 - 2 || across >= car.lane0 + car.lanes + 1) far = true;
      });
      if (!far) car.hazard |= route;
    }

  KeyLayout layout;
  for (PuzzleCar& car : p.cars) {
    // Sized for range itself, since that value means "gone": range 8 needs 4 bits, though
    // positions 0 to 7 would fit in 3.
    car.bits = std::bit_width(static_cast<unsigned>(car.range));
    auto at = layout.Take(car.bits);
    if (!at) return fail("too many cars for the solver's state key");
    car.shift = *at;
  }
  if (p.phased) {
    auto at = layout.Take(2);
    if (!at) return fail("too many pieces for the solver's state key");
    p.phaseShift = *at;
  }
  if (!p.boxCell.empty()) {
    if (p.boxCell.size() > 63) return fail("too many boxes for the solver's state key");
    auto at = layout.Take(static_cast<int>(p.boxCell.size()));
    if (!at) return fail("too many pieces for the solver's state key");
    p.boxShift = *at;
  }
  return p;
}

std::vector<int> Puzzle::StuckCars() const {
  std::vector<int> stuck;
  for (size_t i = 0; i < cars.size(); ++i) {
    const PuzzleCar& car = cars[i];
    CellMask never = walls | car.hazard;
    size_t at = static_cast<size_t>(car.start);
    // The start position is enough, because walls and routes stay put. Other cars, boxes and posts
    // are left out since they can clear the way, so a car missing from this list may still be
    // unable to leave.
    if (car.rayLow[at].Intersects(never) && car.rayHigh[at].Intersects(never)) stuck.push_back(static_cast<int>(i));
  }
  return stuck;
}

}  // namespace unpark::solver
