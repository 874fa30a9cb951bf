// The exact solver against hand-made lots with known optima and against a naive breadth-first
// search, written here from the rules alone, on random tiny lots; plus the single flick rules:
// stop positions, boxes, posts, pedestrians, jets and the rescue ending.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <set>

#include "tables/MapChecks.h"
#include "tools/solver/Solver.h"

using namespace unpark;
using namespace unpark::solver;

namespace {

// Pieces are placed by one cell number, counted row by row from the top left. In a lot 4 wide, idx
// 13 is column 1, row 3, and it marks the top-left cell of the footprint.
TileData Piece(EmTType t, int idx, int angle = 0, std::vector<int32_t> rs = {}) {
  return {t, idx, angle, 0, std::move(rs)};
}

// Only the fields the solver tests vary are arguments. The step limit and star marks keep the
// defaults of MapTile, so the expected optima rest on the layout, mode and time limit.
MapTile Lot(int w, int h, std::vector<TileData> tiles, EmLvType mode = EmLvType::ORDINARY, int limitTime = 0) {
  MapTile m;
  m.key = "0_0";
  m.emlvt = mode;
  m.width = w;
  m.height = h;
  m.limitTime = limitTime;
  m.tiles = std::move(tiles);
  return m;
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// rejected map therefore records a failure and the test goes on with an empty puzzle.
Puzzle Build(const MapTile& m) {
  std::string error;
  auto p = Puzzle::Build(m, &error);
  EXPECT_TRUE(p) << error;
  return p ? *p : Puzzle{};
}

// Folds "no solution" into -1, the same mark Naive::Bfs returns, so the two searches can be
// compared as plain numbers.
int Optimum(const MapTile& m) {
  SolveResult r = Solve(Build(m));
  return r.solvable ? r.moves : -1;
}

// ---- The naive reference: a grid of piece numbers, cars stepped one cell at a time. ----

struct Naive {
  // Held by reference, so the map must outlive the Naive object; Bfs reads the starting cells from
  // it again.
  const MapTile& m;
  int W, H;
  struct Car {
    int tile;
    bool vertical;
    int w, h;
    bool rescue;
  };
  std::vector<Car> cars;
  // Cells by effect: walls always block, posts block only while raised, hazards forbid driving
  // over them, and noStop forbids coming to rest there. One piece may feed several sets.
  std::set<int> walls, posts, hazards, noStop;
  std::vector<int> boxCells;

  // Sorts the pieces by type number into cars and cell sets; a type matched by no branch has no
  // effect. Nothing here checks bounds or overlaps, and a footprint hanging over the right side
  // would wrap into the next row, so callers must filter the map with MapChecks::Pieces first.
  explicit Naive(const MapTile& map) : m(map), W(map.width), H(map.height) {
    for (size_t k = 0; k < m.tiles.size(); ++k) {
      const TileData& t = m.tiles[k];
      int hd = MapChecks::Heading(t.angle);
      Footprint f = MapChecks::FootprintAt(t.emtt, hd);
      std::vector<int> cells;
      for (int r = 0; r < f.h; ++r)
        for (int c = 0; c < f.w; ++c) cells.push_back(t.idx + c + r * W);
      int ty = static_cast<int>(t.emtt);
      if (ty >= 1 && ty <= 5) {
        cars.push_back({static_cast<int>(k), hd == 0 || hd == 180, f.w, f.h,
                        ty == 4 && m.emlvt == EmLvType::BIGCAR && m.limitTime > 0});
      } else if ((ty >= 6 && ty <= 12) || ty == 16 || ty == 17 || ty == 21) {
        walls.insert(cells.begin(), cells.end());
      } else if (ty == 13 || ty == 14) {
        // The position in this list is also the box's index in State::box and, plus 2, its owner
        // number in Flick.
        boxCells.push_back(t.idx);
      } else if (ty == 22) {
        // A post cell goes into both sets: raised it blocks, and lowered it can be driven over but
        // not rested on.
        posts.insert(cells.begin(), cells.end());
        noStop.insert(cells.begin(), cells.end());
      } else if (ty == 19) {
        noStop.insert(cells.begin(), cells.end());
      } else if (ty == 15) {
        // The route is the piece's own cell followed by its rs points, and each leg fills the
        // rectangle between its two ends, which is a straight strip when they share a row or
        // column. In a lot 4 wide, idx 4 with rs {7} marks cells 4 to 7, all of row 1.
        std::vector<int> pts{t.idx};
        pts.insert(pts.end(), t.rs.begin(), t.rs.end());
        hazards.insert(t.idx);
        for (size_t i = 1; i < pts.size(); ++i) {
          int c0 = pts[i - 1] % W, r0 = pts[i - 1] / W, c1 = pts[i] % W, r1 = pts[i] / W;
          for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r)
            for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) hazards.insert(c + r * W);
        }
      }
    }
  }

  struct State {
    std::vector<int> anchor;  // -1: gone
    std::vector<bool> box;
    // Flicks made so far, modulo 3. The posts repeat with that period, so the remainder is enough
    // and the number of states stays finite.
    int flicks = 0;
    // Ordering for the std::map key in Bfs. Every field must take part, or different states would
    // be merged and the search could miss solutions.
    bool operator<(const State& o) const {
      return std::tie(anchor, box, flicks) < std::tie(o.anchor, o.box, o.flicks);
    }
  };

  std::vector<int> CellsAt(const Car& c, int anchor) const {
    std::vector<int> out;
    for (int r = 0; r < c.h; ++r)
      for (int col = 0; col < c.w; ++col) out.push_back(anchor + col + r * W);
    return out;
  }

  // The state after the flick, or nothing when it is not allowed.
  std::optional<State> Flick(const State& s, size_t ci, int dx, int dy) const {
    State n = s;
    n.flicks = (s.flicks + 1) % 3;
    // Posts depend on the number of the flick being made, counted from 1: they are up for flicks
    // 1, 4, 7 and so on.
    const bool raised = !posts.empty() && (s.flicks + 1) % 3 == 1;
    // Rebuilt for each flick because cars, boxes and posts change between states. The moving car
    // is left out so that it cannot block itself.
    std::map<int, int> owner;  // cell -> what stands there: 0 other car, 1 wall, 2 box b+2...
    for (size_t j = 0; j < cars.size(); ++j)
      if (j != ci && s.anchor[j] >= 0)
        for (int cell : CellsAt(cars[j], s.anchor[j])) owner[cell] = 0;
    for (int cell : walls) owner[cell] = 1;
    if (raised)
      for (int cell : posts) owner[cell] = 1;
    for (size_t b = 0; b < boxCells.size(); ++b)
      if (s.box[b]) owner[boxCells[b]] = 2 + static_cast<int>(b);
    const Car& car = cars[ci];
    int a = s.anchor[ci];
    int moved = 0;
    for (;;) {
      int c0 = a % W + dx, r0 = a / W + dy;
      // Leaving counts as soon as the next step would put any part of the car outside. Every cell
      // crossed up to here has already passed the blocker and hazard checks.
      if (c0 < 0 || r0 < 0 || c0 + car.w > W || r0 + car.h > H) {
        n.anchor[ci] = -1;  // reached the edge: gone
        return n;
      }
      int next = c0 + r0 * W;
      // Only newly entered cells matter, that is the car's leading edge; the rest of the next
      // position is already under the car.
      std::vector<int> now = CellsAt(car, a), ahead;
      for (int cell : CellsAt(car, next))
        if (!std::count(now.begin(), now.end(), cell)) ahead.push_back(cell);
      bool blocked = false;
      // The whole leading edge is scanned without stopping at the first blocker, because every box
      // in it is knocked off, even when a wall beside it is what also stops the car.
      for (int cell : ahead) {
        auto it = owner.find(cell);
        if (it == owner.end()) continue;
        blocked = true;
        if (it->second >= 2) n.box[static_cast<size_t>(it->second - 2)] = false;
      }
      // Must come before the hazard check: a blocked car never enters these cells, so a route
      // running through them does not make the flick illegal.
      if (blocked) break;
      for (int cell : ahead)
        if (hazards.count(cell)) return std::nullopt;
      a = next;
      ++moved;
    }
    // A car that did not move is exempt, since it comes to no new resting place. Such a flick
    // still counts and can still knock off a box or advance the posts.
    if (moved)
      for (int cell : CellsAt(car, a))
        if (noStop.count(cell)) return std::nullopt;
    n.anchor[ci] = a;
    return n;
  }

  // With a rescue car in the lot, its leaving alone decides; otherwise all cars must be gone. A
  // lot without cars is won at once, which gives an optimum of 0.
  bool Won(const State& s) const {
    bool anyRescue = false, rescued = false, all = true;
    for (size_t i = 0; i < cars.size(); ++i) {
      anyRescue |= cars[i].rescue;
      rescued |= cars[i].rescue && s.anchor[i] < 0;
      all &= s.anchor[i] < 0;
    }
    return anyRescue ? rescued : all;
  }

  // States leave the queue in order of distance, so the first won state taken out has the fewest
  // flicks. Refused flicks add no state, and an emptied queue means the lot cannot be solved.
  int Bfs() const {
    State start;
    for (const Car& c : cars) start.anchor.push_back(m.tiles[static_cast<size_t>(c.tile)].idx);
    start.box.assign(boxCells.size(), true);
    std::map<State, int> dist{{start, 0}};
    std::queue<State> q;
    q.push(start);
    while (!q.empty()) {
      State s = q.front();
      q.pop();
      int d = dist[s];
      if (Won(s)) return d;
      for (size_t i = 0; i < cars.size(); ++i) {
        if (s.anchor[i] < 0) continue;
        for (int dir : {-1, 1}) {
          auto n = cars[i].vertical ? Flick(s, i, 0, dir) : Flick(s, i, dir, 0);
          if (!n) continue;
          State k = *n;
          // Without posts the flick count has no effect, so it is cleared to let equal boards
          // reached after different numbers of flicks merge.
          if (posts.empty()) k.flicks = 0;
          if (dist.emplace(k, d + 1).second) q.push(k);
        }
      }
    }
    return -1;
  }
};

// In the three-flick lot, B goes right to columns 3-4 and knocks off the box, A leaves upwards,
// then B leaves. In the last lot the barrier at cell 1 closes the top for good, so the car goes
// down to rows 2-3, knocks off the box at 13 and leaves with the second flick.
TEST(Solver, HandMadeLotsHaveTheirKnownOptimum) {
  using T = EmTType;
  struct Case {
    const char* what;
    MapTile map;
    int optimum;
  } cases[] = {
      {"an empty lot is already clear", Lot(4, 4, {}), 0},
      {"one free car leaves with one flick", Lot(6, 8, {Piece(T::CAR1, 13)}), 1},
      {"a car walled on both ends can never leave",
       Lot(4, 6, {Piece(T::CAR1, 5), Piece(T::BARRIER0, 1), Piece(T::BARRIER0, 21)}), -1},
      {"a crossing car must go first",  // vertical car in column 1-2 below a horizontal car in row 1
       Lot(4, 6, {Piece(T::CAR0, 13, 0), Piece(T::BARRIER0, 21), Piece(T::BARRIER0, 22), Piece(T::CAR0, 4, 90)}), 2},
      {"a blocker that cannot leave yet slides aside, knocking off a box, then both leave",
       // A (cols 1-2, rows 2-3) is walled below; B above it (rows 0-1, cols 1-2) is walled on the
       // left and has a box at its right exit.
       Lot(6, 6, {Piece(T::CAR0, 13), Piece(T::BARRIER0, 25), Piece(T::BARRIER0, 26), Piece(T::CAR0, 1, 90),
                  Piece(T::BARRIER0, 0), Piece(T::BOX1, 11)}),
       3},
      {"a box on one side, the edge on the other: one flick", Lot(4, 4, {Piece(T::CAR0, 9), Piece(T::BOX1, 1)}), 1},
      {"boxes ahead on both sides: knock one off, then leave",
       Lot(3, 5, {Piece(T::CAR0, 3), Piece(T::BOX1, 0), Piece(T::BOX2, 13), Piece(T::BARRIER0, 1),
                  Piece(T::BARRIER0, 14)}),
       2},
  };
  for (const Case& c : cases) EXPECT_EQ(Optimum(c.map), c.optimum) << c.what;
}

TEST(Solver, StopPositionsFlushAgainstTheFirstBlocker) {
  using T = EmTType;
  // A vertical CAR0 in columns 1-2 of a 4 x 8 lot, starting at rows 3-4.
  struct Case {
    const char* what;
    std::vector<TileData> others;
    int dir;
    FlickKind kind;
    // The row of the car's top edge after the stop, compared only for Stop; the 0 in the other
    // cases is a filler. A barrier in row 0 gives 1, and a car whose top is in row 6 gives 4, as
    // the moving car is two rows long.
    int to;
  } cases[] = {
      {"nothing ahead: it leaves", {}, kLow, FlickKind::Leave, 0},
      {"a barrier in row 0 of one lane stops it at row 1", {Piece(T::BARRIER0, 2)}, kLow, FlickKind::Stop, 1},
      {"a barrier right ahead: it does not move", {Piece(T::BARRIER0, 9)}, kLow, FlickKind::Stop, 3},
      {"the nearer of two blockers decides", {Piece(T::BARRIER0, 1), Piece(T::CAR0, 4, 90)}, kLow,
       FlickKind::Stop, 3},
      {"a car below stops it flush", {Piece(T::CAR0, 26, 90)}, kHigh, FlickKind::Stop, 4},
      {"a barrier outside its lanes does not count", {Piece(T::BARRIER0, 0), Piece(T::BARRIER0, 3)}, kLow,
       FlickKind::Leave, 0},
      {"a gate pole has no collider", {Piece(T::GATEPOLE, 5), Piece(T::BARRIER11, 6)}, kLow, FlickKind::Leave, 0},
      {"a jet is driven across", {Piece(T::COVER, 1)}, kLow, FlickKind::Leave, 0},
      {"it may not come to rest on a jet", {Piece(T::COVER, 5), Piece(T::BARRIER0, 1)}, kLow, FlickKind::Illegal, 0},
      {"a pedestrian route ahead forbids the flick", {Piece(T::ROLE0, 4, 0, {7})}, kLow, FlickKind::Illegal, 0},
      {"stopping in front of a route is fine", {Piece(T::ROLE0, 4, 0, {7}), Piece(T::BARRIER0, 9)}, kLow,
       FlickKind::Stop, 3},
      {"raised posts stop it on the first flick", {Piece(T::PILLAR, 5)}, kLow, FlickKind::Stop, 2},
  };
  for (const Case& c : cases) {
    // The moving car goes in first, which makes it car 0 for Try below.
    std::vector<TileData> tiles{Piece(T::CAR0, 13)};
    tiles.insert(tiles.end(), c.others.begin(), c.others.end());
    Puzzle p = Build(Lot(4, 8, tiles));
    Board b(p);
    FlickResult r = b.Try(0, c.dir);
    EXPECT_EQ(r.kind, c.kind) << c.what;
    if (r.kind == FlickKind::Stop) {
      EXPECT_EQ(r.to, c.to) << c.what;
    }
  }
}

TEST(Solver, BoxesAreKnockedOffByTheStopThatReachesThem) {
  using T = EmTType;
  // Car in columns 0-1; a box in column 0 and a barrier in column 1 of the same row: the barrier
  // stops the car and the box goes too. A second box further up stays.
  Puzzle p = Build(Lot(2, 8, {Piece(T::CAR0, 10), Piece(T::BOX1, 6), Piece(T::BARRIER0, 7), Piece(T::BOX2, 2)}));
  Board b(p);
  FlickResult r = b.Try(0, kLow);
  ASSERT_EQ(r.kind, FlickKind::Stop);
  EXPECT_EQ(r.to, 4);
  // Boxes are bits in piece order: hitting the first gives 1, which leaves 2 (the second box) on
  // the board, and Revert brings back 3 together with the car's old row.
  EXPECT_EQ(r.boxesHit, 1u);
  Board::Undo u = b.Apply(0, r);
  EXPECT_EQ(b.Boxes(), 2u);
  b.Revert(u);
  EXPECT_EQ(b.Boxes(), 3u);
  EXPECT_EQ(b.Pos(0), 5);

  // A box alone: the first flick stops against it, the second passes where it stood and leaves.
  Puzzle q = Build(Lot(2, 6, {Piece(T::CAR0, 6), Piece(T::BOX1, 0), Piece(T::BARRIER0, 10)}));
  Board c(q);
  c.Apply(0, c.Try(0, kLow));
  EXPECT_EQ(c.Pos(0), 1);
  EXPECT_EQ(c.Boxes(), 0u);
  EXPECT_EQ(c.Try(0, kLow).kind, FlickKind::Leave);
  EXPECT_EQ(Solve(q).moves, 2);
}

TEST(Solver, PostsFollowTheFlickCount) {
  using T = EmTType;
  // The argument is the number of the flick being made, starting at 1, not the number already
  // made.
  EXPECT_TRUE(PostsRaised(1));
  EXPECT_FALSE(PostsRaised(2));
  EXPECT_FALSE(PostsRaised(3));
  EXPECT_TRUE(PostsRaised(4));
  // The only car faces posts on both sides; the first flick is stopped; the second one passes.
  Puzzle p = Build(Lot(2, 8, {Piece(T::CAR0, 6), Piece(T::PILLAR, 2), Piece(T::PILLAR, 12)}));
  Board b(p);
  EXPECT_EQ(b.Try(0, kLow).kind, FlickKind::Stop);
  b.Apply(0, b.Try(0, kLow));
  EXPECT_EQ(b.Try(0, kLow).kind, FlickKind::Leave);
  EXPECT_EQ(Solve(p).moves, 2);
  // Walls behind the posts: a lowered post is no resting place, so the car never gets past them.
  Puzzle q = Build(Lot(2, 8, {Piece(T::CAR0, 6), Piece(T::PILLAR, 2), Piece(T::BARRIER0, 0),
                              Piece(T::BARRIER0, 1), Piece(T::BARRIER0, 14), Piece(T::BARRIER0, 15)}));
  // Also shows that the search ends although the flick count could grow for ever.
  EXPECT_FALSE(Solve(q).solvable);
}

TEST(Solver, RescueEndsWhenTheBigCarLeaves) {
  using T = EmTType;
  // A big car that is free at once, and a car walled in for good.
  std::vector<TileData> tiles{Piece(T::CAR3, 0), Piece(T::CAR0, 16), Piece(T::BARRIER0, 10), Piece(T::BARRIER0, 28)};
  // Same pieces three times: only BIGCAR mode together with a time limit lets the walled-in car
  // stay behind.
  EXPECT_EQ(Optimum(Lot(6, 8, tiles, EmLvType::BIGCAR, 60)), 1);
  // Without a time limit the rescue rule does not run: every car must leave.
  EXPECT_EQ(Optimum(Lot(6, 8, tiles, EmLvType::BIGCAR, 0)), -1);
  EXPECT_EQ(Optimum(Lot(6, 8, tiles, EmLvType::ORDINARY, 60)), -1);
}

TEST(Solver, MaxStatesCapsTheSearch) {
  using T = EmTType;
  // All four cars can leave, which takes at least four flicks, so two states cannot reach the end.
  // A false solvable with capped set means "not found", not "impossible".
  MapTile m = Lot(6, 6, {Piece(T::CAR0, 0), Piece(T::CAR0, 2, 90), Piece(T::CAR0, 14), Piece(T::CAR0, 28, 90)});
  SolveResult r = Solve(Build(m), {.maxStates = 2});
  EXPECT_TRUE(r.capped);
  EXPECT_FALSE(r.solvable);
}

TEST(Solver, PlansReplayToAClearLot) {
  using T = EmTType;
  MapTile m = Lot(6, 8, {Piece(T::CAR1, 0), Piece(T::CAR1, 2, 90), Piece(T::CAR0, 26), Piece(T::CAR2, 36, 90),
                         Piece(T::BARRIER0, 47), Piece(T::BOX1, 29)});
  Puzzle p = Build(m);
  SolveResult r = Solve(p);
  ASSERT_TRUE(r.solvable);
  Board b(p);
  // Each flick is tried on the board left by the one before, so this checks the order of the plan
  // and not just its length.
  for (const Flick& f : r.plan) {
    FlickResult fr = b.Try(f.car, f.dir);
    ASSERT_NE(fr.kind, FlickKind::Illegal);
    b.Apply(f.car, fr);
  }
  EXPECT_TRUE(b.Won());
}

TEST(Solver, MatchesANaiveSearchOnRandomTinyLots) {
  // The fixed seed repeats the same lots on every run of a build, so the round number in a failure
  // message is enough to find the lot again.
  std::mt19937 rng(12345);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const EmTType others[] = {EmTType::BARRIER0, EmTType::BOX1, EmTType::BOX2, EmTType::PILLAR,
                            EmTType::COVER,    EmTType::ROLE0, EmTType::BARRIER4};
  int solvable = 0, compared = 0;
  // Counts only lots that pass the piece checks; the round cap keeps the loop finite if too few
  // do, and the check on compared at the end then fails.
  for (int round = 0; compared < 400 && round < 20000; ++round) {
    int W = 3 + below(3), H = 3 + below(4);
    std::vector<TileData> tiles;
    int nCars = 1 + below(4), nOther = below(4);
    for (int i = 0; i < nCars; ++i)
      tiles.push_back(Piece(below(4) ? EmTType::CAR0 : EmTType::CAR1, below(W * H), 90 * below(4)));
    for (int i = 0; i < nOther; ++i) {
      // The 7 must match the length of others.
      EmTType t = others[below(7)];
      std::vector<int32_t> rs;
      int at = below(W * H);
      // One more route point in the same row or the same column, so the route is straight. With W
      // = 4 and at = 6, the row choice gives 4 to 7 and the column choice gives 2, 6, 10 and so
      // on.
      if (t == EmTType::ROLE0) rs.push_back(below(2) ? at / W * W + below(W) : at % W + below(H) * W);
      tiles.push_back(Piece(t, at, 90 * below(2), rs));
    }
    MapTile m = Lot(W, H, tiles);
    if (!MapChecks::Pieces("r", m).empty()) continue;
    ++compared;
    int naive = Naive(m).Bfs();
    SolveResult r = Solve(Build(m));
    ASSERT_EQ(r.solvable ? r.moves : -1, naive) << "round " << round;
    solvable += naive >= 0;
  }
  EXPECT_EQ(compared, 400);
  // Guards against a hollow match in which nearly all lots are unsolvable and both sides merely
  // agree on -1.
  EXPECT_GT(solvable, 100);
}

TEST(Solver, MatchesTheNaiveSearchOnRescueLots) {
  std::mt19937 rng(777);
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int compared = 0;
  for (int round = 0; compared < 100 && round < 20000; ++round) {
    int W = 6, H = 6;
    std::vector<TileData> tiles{Piece(EmTType::CAR3, below(W * H), 90 * below(4))};
    // Adds one to three cars. The bound is drawn again on each pass, so moving it out of the loop
    // would change every lot that follows from the seed.
    for (int i = 0; i < 1 + below(3); ++i) tiles.push_back(Piece(EmTType::CAR0, below(W * H), 90 * below(4)));
    if (below(2)) tiles.push_back(Piece(EmTType::BARRIER0, below(W * H)));
    MapTile m = Lot(W, H, tiles, EmLvType::BIGCAR, 60);
    if (!MapChecks::Pieces("r", m).empty()) continue;
    ++compared;
    SolveResult r = Solve(Build(m));
    // Here the optimum may leave ordinary cars standing, so this compares the rescue ending, which
    // the lots of the test above never reach.
    ASSERT_EQ(r.solvable ? r.moves : -1, Naive(m).Bfs()) << "round " << round;
  }
  EXPECT_EQ(compared, 100);
}

}  // namespace
