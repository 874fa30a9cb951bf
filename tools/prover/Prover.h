#pragma once
// The proving player: plays a level through the real simulation (LevelHarness) the way the exact
// solver says it should be cleared, and reports what really happened. Before each flick it waits
// for the board to come to rest (no car running, bouncing, waiting at the edge or rolling out);
// then it reads the real board back into the static model, and when that differs from what the
// model expected (a post that rose late, ...) it solves again
// from the real board. It flicks a car only when, frame by frame, the car's run can meet no
// walking pedestrian and cross no spraying jet; otherwise it waits, by frames. A level is proved
// when this replay wins.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tables/MapTile.h"
#include "tools/solver/Solver.h"

namespace unpark::prover {

struct ProveOptions {
  uint64_t seed = 1;                 // the game's random draws
  uint64_t maxStates = 2'000'000;    // per solve
  double maxSeconds = 900;           // simulated time before giving up
  double maxWaitSeconds = 30;        // waiting for one safe launch before giving up
};

struct PlayedFlick {
  int tile = 0;          // map record of the car
  std::string dir;       // "up", "right", "down" or "left"
  int64_t frame = 0;     // frame of the press
  int waited = 0;        // frames waited for a pedestrian or a jet
};

struct ProveResult {
  bool proved = false;   // the replay won
  bool solvable = false; // the static model found a plan at the start
  bool capped = false;
  int optimal = -1;      // the static optimum at the start
  int resolves = 0;      // times the real board differed from the model and was solved again
  std::vector<PlayedFlick> plan;  // the flicks really played
  std::string why;       // why it is not proved ("" when it is)
  nlohmann::ordered_json report;  // the final state, as `unpark-tool sim` prints it
};

// The assets root must be set. Runs the level in a World of its own, on the calling thread.
ProveResult Prove(const MapTile& map, const ProveOptions& options = {});

}  // namespace unpark::prover
