#pragma once
// One level built headless exactly as the game builds it, run frame by frame and driven through
// the real pointer path: a swipe is a press on the car's screen point, a 40-pixel move on the next
// frame and a release on the frame after, as `unpark-tool sim` does. The runner owns a World of its
// own (back end, wall clock, current level, the map store), current on its thread while it lives,
// so levels can be run one after another in one process, or side by side on threads.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Game.h"
#include "engine/World.h"
#include "tools/prover/SimReport.h"
#include "engine/Clock.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tables/MapTile.h"

namespace unpark::prover {

class SimRunner {
 public:
  // The assets root must be set (the pieces' models come from it).
  SimRunner(const MapTile& map, uint64_t seed, float dt = 1.0f / 60.0f);
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  void Frame();
  // Runs frames until the level is built and its cars have appeared (touch is free again).
  void WaitReady(int maxFrames = 600);
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Swipes the piece made from map record `tile` towards "up", "right", "down" or "left"; runs
  // the two frames the gesture takes. False when there is no such live piece.
  bool Swipe(int tile, const std::string& dir);

  Game* game() const { return game_.get(); }
  Tile* Piece(int record) const;
  int64_t frames() const { return frames_; }
  float dt() const { return dt_; }
  double Seconds() const { return double(frames_) * dt_; }
  bool ResultShown() const;
  bool TouchFree() const;

  // The state as `unpark-tool sim` prints it: frames, result, limits left, every piece.
  nlohmann::ordered_json Report() const;

 private:
  World world_;
  World::Scope scope_{world_};
  float dt_;
  HeadlessBackend backend_;
  std::shared_ptr<FixedClock> clock_;
  double wallMs_ = 0;
  CompRef<Game> game_;
  std::vector<SimPieceView> views_;
  int64_t frames_ = 0;
  int64_t base_ = 0;
};

}  // namespace unpark::prover
