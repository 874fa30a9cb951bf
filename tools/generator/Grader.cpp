/*
 * Measures a map two ways: the solver's search gives the optimum, and a greedy plan on a board of
 * its own gives the hint length, so the two may differ. The limits are then plain arithmetic on
 * optimum, car count, mode and level number, with no look at the map itself.
 */
#include "tools/generator/Grader.h"

#include <algorithm>
#include <set>
#include <utility>

namespace unpark::generator {

using solver::Board;
using solver::FlickKind;
using solver::FlickResult;
using solver::Puzzle;

namespace {

int CarsFreeToLeave(const Board& b, int nCars) {
  int n = 0;
  for (int car = 0; car < nCars; ++car)
    if (b.Pos(car) >= 0 &&
        (b.Try(car, solver::kLow).kind == FlickKind::Leave || b.Try(car, solver::kHigh).kind == FlickKind::Leave))
      ++n;
  return n;
}

}  // namespace

// Scores each legal flick by applying it and taking it back, then plays the best one for good.
// Boards already visited are barred and no chosen step is undone, so -1 means only that this plan
// got stuck or ran too long, not that the level is unsolvable.
int GreedyPlanLength(const Puzzle& puzzle) {
  Board b(puzzle);
  const int nCars = static_cast<int>(puzzle.cars.size());
  std::set<std::pair<uint64_t, uint64_t>> seen{{b.Key().lo, b.Key().hi}};
  const int limit = 4 * nCars + 20;
  int steps = 0;
  while (!b.Won()) {
    if (steps >= limit) return -1;
    int bestScore = -1;
    int bestCar = -1;
    FlickResult bestResult;
    for (int car = 0; car < nCars; ++car) {
      if (b.Pos(car) < 0) continue;
      for (int dir = solver::kLow; dir <= solver::kHigh; ++dir) {
        FlickResult r = b.Try(car, dir);
        if (r.kind == FlickKind::Illegal) continue;
        Board::Undo u = b.Apply(car, r);
        // Has to be read before Revert, while the board is still the one the flick leaves.
        bool repeat = seen.count({b.Key().lo, b.Key().hi}) > 0;
        int score = 0;
        if (r.kind == FlickKind::Leave) {
          bool rescue = std::find(puzzle.rescueCars.begin(), puzzle.rescueCars.end(), car) != puzzle.rescueCars.end();
          score = rescue ? 2000 : 1000;
        } else {
          score = CarsFreeToLeave(b, nCars);
        }
        b.Revert(u);
        if (!repeat && score > bestScore) {
          bestScore = score;
          bestCar = car;
          bestResult = r;
        }
      }
    }
    if (bestCar < 0) return -1;
    b.Apply(bestCar, bestResult);
    seen.insert({b.Key().lo, b.Key().hi});
    ++steps;
  }
  return steps;
}

Grade GradeMap(const MapTile& map, const solver::SolveOptions& options, std::string* error) {
  Grade g;
  std::string why;
  auto puzzle = Puzzle::Build(map, &why);
  if (!puzzle) {
    if (error) *error = why;
    return g;
  }
  g.cars = static_cast<int>(puzzle->cars.size());
  bool present[kEmTTypeCount] = {};
  for (const TileData& t : map.tiles) present[static_cast<int>(t.emtt)] = true;
  // Type 0 is skipped and so never listed among the kinds.
  for (int t = 1; t < kEmTTypeCount; ++t)
    if (present[t]) g.kinds.push_back(EmTTypeName(static_cast<EmTType>(t)));
  solver::SolveResult r = solver::Solve(*puzzle, options);
  g.solvable = r.solvable;
  g.capped = r.capped;
  g.optimal = r.moves;
  g.states = r.states;
  g.ms = r.ms;
  g.hintMoves = GreedyPlanLength(*puzzle);
  return g;
}

Limits LimitsFor(EmLvType mode, int lv, int optimal, int cars) {
  int slack = 3 + optimal / 8;
  switch (mode) {
    case EmLvType::DIFFICULTY: slack = 1 + (optimal >= 14); break;
    case EmLvType::BIGCAR:
    case EmLvType::BOSS: slack = 3 + optimal / 6; break;
    default: break;
  }
  return LimitsWithSlack(mode, lv, optimal, cars, slack);
}

Limits LimitsWithSlack(EmLvType mode, int lv, int optimal, int cars, int slack) {
  Limits l;
  l.limitStep = optimal + slack;
  l.starStep3 = slack;
  // Outside challenge levels, a slack of 5 gives marks at 5 and 3 moves left, a slack of 1 at 1
  // and 0.
  l.starStep2 = mode == EmLvType::DIFFICULTY ? 0 : std::max(0, slack - std::max(1, slack / 2));
  if (mode == EmLvType::BIGCAR) {
    int t = 40 + 4 * cars + 3 * optimal;
    // Rounds up to a multiple of 5: 10 cars and an optimum of 12 make 116, stored as 120.
    l.limitTime = (t + 4) / 5 * 5;
  } else if (mode == EmLvType::BOSS) {
    l.limitTime = 240 + 30 * std::min(2, lv / 15);
  }
  return l;
}

}  // namespace unpark::generator
