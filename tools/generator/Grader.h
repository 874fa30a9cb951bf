#pragma once
// Grading a level: its optimum under the solver's static rules, its size, its piece kinds, and
// the length of a greedy plan; and the move limit, star marks and time limit a level of that
// optimum gets.
#include <string>
#include <vector>

#include "tables/MapTile.h"
#include "tools/solver/Solver.h"

namespace unpark::generator {

struct Grade {
  bool solvable = false;
  bool capped = false;
  int cars = 0;
  int optimal = -1;
  // Flicks of the greedy plan (flick a car that can leave now, else the flick after which the
  // most cars can leave), standing in for the in-game hint until the hint solver itself can be
  // replayed; -1 when the greedy plan gets stuck.
  int hintMoves = -1;
  std::vector<std::string> kinds;  // piece type names present, in type order
  uint64_t states = 0;
  double ms = 0;
};

// `error` is set (and the grade left unsolvable) when the map cannot be modelled.
Grade GradeMap(const MapTile& map, const solver::SolveOptions& options, std::string* error = nullptr);

int GreedyPlanLength(const solver::Puzzle& puzzle);

struct Limits {
  int limitStep = 0;
  int starStep3 = 0;  // moves left after a perfect game
  int starStep2 = 0;
  int limitTime = 0;
};

// Ordinary, rescue and boss levels leave a few flicks to spare; challenge levels hardly any.
Limits LimitsFor(EmLvType mode, int lv, int optimal, int cars);
// The same with `slack` flicks to spare after a perfect game.
Limits LimitsWithSlack(EmLvType mode, int lv, int optimal, int cars, int slack);

}  // namespace unpark::generator
