#pragma once
// The proving player's per-flick judgement on a live `Game`, wherever that game runs (the proving
// player's own world or the app's game scene). On a board at rest it reads the real board back into
// the static model, keeps the current plan while it still clears that board under the model and
// solves again when it does not, and hands out the plan's next step. Before the flick it predicts,
// frame by frame, whether the car's run can meet a walking pedestrian or cross a spraying jet.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/MapTile.h"
#include "tools/prover/LiveBoard.h"
#include "tools/solver/Solver.h"

namespace unpark {
class Car;
class Game;
}  // namespace unpark

namespace unpark::prover {

struct PlanStep {
  int tile = 0;     // map record of the car
  std::string dir;  // "up", "right", "down" or "left"
};

struct LiveDecision {
  enum class Kind { Flick, Won, Stuck };
  Kind kind = Kind::Stuck;
  PlanStep step;
  float cells = 0;        // how far the car runs along its axis
  bool leaves = false;    // the run ends off the lot
  bool boxesHit = false;  // the run knocks boxes off
  std::string why;        // why it is stuck
};

class LivePlanner {
 public:
  // `map` is the level the game was built from: the live pieces' records index into it.
  explicit LivePlanner(MapTile map, solver::SolveOptions options = {});

  // Once after every frame: learns when each water jet sprays.
  void Watch(const Game& g, int64_t frame);
  // No car running, bouncing, waiting at the edge or rolling out, touch free, and knocked boxes
  // given time to fall off the lot.
  bool AtRest(const Game& g, int64_t frame) const;
  // On a board at rest: the next step of a plan that clears the real board. The step leaves the
  // plan; call Flicked() once it is played.
  LiveDecision Decide(const Game& g);
  // On a board at rest: what playing `step` would do, whatever the plan says (Stuck, with `why`,
  // when the board cannot be read or the car is not on it).
  LiveDecision DecideStep(const Game& g, const PlanStep& step) const;
  // Whether launching the decided flick right after `frame` can meet a walking pedestrian or a
  // spraying jet. `dt` is the frame time.
  bool LaunchIsSafe(const Game& g, int64_t frame, float dt, const LiveDecision& d) const;
  // The flick was pressed at `frame`.
  void Flicked(const LiveDecision& d, int64_t frame, float dt);

  static Car* CarOfRecord(const Game& g, int record);

  // The first solve, from the board as built.
  bool solved() const { return solved_; }
  bool solvable() const { return solvable_; }
  bool capped() const { return capped_; }
  int optimal() const { return optimal_; }
  // Times the real board differed from the model and was solved again.
  int resolves() const { return resolves_; }

 private:
  static LiveDecision StepOn(const solver::Puzzle& puzzle, const LiveMap& live, const PlanStep& step);

  MapTile map_;
  solver::SolveOptions options_;
  std::vector<PlanStep> plan_;
  std::vector<int64_t> lastRise_;  // per jet, the frame its last spray began (-1: none seen)
  std::vector<bool> spraying_;
  int64_t settleUntil_ = 0;
  bool solved_ = false, solvable_ = false, capped_ = false;
  int optimal_ = -1, resolves_ = 0;
};

}  // namespace unpark::prover
