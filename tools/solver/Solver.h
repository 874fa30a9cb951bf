#pragma once
// The exact solver: the fewest flicks that clear a Puzzle (see Puzzle.h for the rules it models).
// A* over packed state keys with the admissible bound "one flick per car that must still leave";
// flicks that only slide a car cost one like any other. States live in flat arrays, found again
// through an open-addressing hash table, and each one is expanded by loading its key into a Board
// and working out every flick's key from it, with nothing to undo.
#include <cstdint>
#include <vector>

#include "tools/solver/Board.h"
#include "tools/solver/Puzzle.h"

namespace unpark::solver {

struct Flick {
  int car = 0;  // index into Puzzle::cars
  int dir = kLow;
};

struct SolveOptions {
  uint64_t maxStates = 4'000'000;  // states stored before the search gives up
};

struct SolveResult {
  bool solvable = false;
  bool capped = false;  // gave up at maxStates: nothing is known
  int moves = -1;
  std::vector<Flick> plan;
  uint64_t states = 0;
  double ms = 0;
};

SolveResult Solve(const Puzzle& puzzle, const SolveOptions& options = {});

// "up" / "down" for a car running along a column, "left" / "right" for one running along a row.
const char* DirName(const PuzzleCar& car, int dir);

}  // namespace unpark::solver
