#pragma once
// What the first flick of a level can cost. Every car is flicked both ways along its axis as the
// first move, the board it leaves is solved exactly, and the flick is judged against the moves
// left: a trap moves a car (it leaves or changes cell) and leaves a level that can no longer be
// won within them; a bounce leaves the car where it was with the same outcome; a loss ends the
// level at once (a car thrown by a water jet, an accident with a pedestrian).
//
// Two ways to look: through the real simulation (TakeCensus: each flick played in a headless
// level of its own, the board read back once it rests), and under the solver's static rules
// alone (StaticFirstFlicks: fast enough for the generator's inner loop).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/MapTile.h"
#include "tools/solver/Solver.h"

namespace unpark::census {

// The outcome of one first flick.
struct FirstFlick {
  int tile = 0;         // map record of the car
  std::string dir;      // "up", "right", "down" or "left"
  bool moved = false;   // the car left or changed cell
  bool lost = false;    // the level ended lost at once
  // The board it left could not be judged: the solver gave up, a car stopped between cells, or a
  // car came to rest on a pedestrian's way (which turns the pedestrian back in the game but has no
  // place in the static model).
  bool unknown = false;
  int optimumAfter = -1;  // fewest flicks still needed; -1 when the level can no longer be won
};

struct TrapMove {
  int tile = 0;
  std::string dir;
  int optimumAfter = -1;  // -1: the level can no longer be won at all
  int movesLeft = -1;     // -1: no move limit
};

struct Census {
  std::string key;
  bool solvable = false;
  int optimal = -1;
  int limit = 0;        // the map's move limit (0: none)
  int flicks = 0;       // first flicks tried
  int traps = 0;
  int bounces = 0;
  int losses = 0;       // lost at once
  int unknown = 0;      // flicks whose board could not be judged (counted as neither)
  std::vector<TrapMove> trapMoves;
  std::string why;      // why the level could not be looked at ("" when it could)
};

// Moves left after one flick under the map's limit; -1 without a limit.
int MovesLeftAfterFirst(const MapTile& map);

// Whether a flick that did not lose at once leaves a level that cannot be won in `movesLeft`.
bool Loses(const FirstFlick& f, int movesLeft);

// Counts the flicks into a census (traps, bounces, losses) for `map`.
Census Summarise(const MapTile& map, int optimal, bool solvable, const std::vector<FirstFlick>& flicks);

struct CensusOptions {
  uint64_t seed = 1;                // the game's random draws
  uint64_t maxStates = 2'000'000;   // per solve
  double maxWaitSeconds = 10;       // waiting for a moment safe from pedestrians and jets
};

// The solves of the boards a level's first flicks leave, kept by board: flicks that leave the same
// board (most bounces, say) are solved once. Safe to share between threads.
class BoardSolves;

// One level's census in pieces, so that the first flicks of many levels can share the worker
// threads: each flick is played on its own (Play, from any thread, each index once), then the
// outcomes are summed up.
class CensusJob {
 public:
  // `map` must outlive the job. `start`: the level's own solve under the same state cap, when the
  // caller already has it.
  CensusJob(const MapTile& map, const CensusOptions& options, const solver::SolveResult* start = nullptr);
  ~CensusJob();
  CensusJob(CensusJob&&) noexcept;
  CensusJob& operator=(CensusJob&&) noexcept;

  size_t Flicks() const { return flicks_.size(); }
  void Play(size_t flick);
  Census Result() const;

 private:
  const MapTile* map_;
  CensusOptions options_;
  std::string why_;
  solver::SolveResult start_;
  std::vector<FirstFlick> flicks_;  // tile and dir set up front, the outcome by Play
  std::unique_ptr<BoardSolves> solves_;
};

// Through the real simulation. The assets root must be set; runs on the calling thread.
Census TakeCensus(const MapTile& map, const CensusOptions& options = {});

// Under the static rules: the model's illegal flicks (stopping on a jet, entering a pedestrian's
// way) count as lost at once.
std::vector<FirstFlick> StaticFirstFlicks(const MapTile& map, const solver::SolveOptions& options, int* optimal = nullptr);

}  // namespace unpark::census
