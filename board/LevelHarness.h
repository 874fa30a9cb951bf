#pragma once
// One level built headless exactly as the game builds it, run frame by frame and driven through
// the real pointer path. A swipe is a press on the piece's screen point, a 40-pixel move on the
// next frame and a release on the frame after. The map is handed to the board directly, so the
// process's map store is never touched.
//
// Each harness runs its level in a World of its own (back end, wall clock, touch locks, the record
// view, the game's random draws), current on its thread while the harness lives; harnesses on
// different threads share nothing mutable. On one thread their lifetimes nest.
#include <cstdint>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/Game.h"
#include "board/LevelReport.h"
#include "engine/Clock.h"
#include "engine/World.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tables/MapTile.h"

namespace unpark {

struct LevelHarnessOptions {
  uint64_t seed = 1;           // the game's random draws
  float dt = 1.0f / 60.0f;     // seconds per frame
  bool recordEvents = false;   // keep the bus's events (GameBus::Sent) for reading back
};

class LevelHarness {
 public:
  // A world with no level yet; Build adds one. The assets root must be set.
  explicit LevelHarness(const LevelHarnessOptions& options = {});
  // A world holding `map`, built (its first frame not yet run).
  LevelHarness(const MapTile& map, const LevelHarnessOptions& options);
  ~LevelHarness();
  LevelHarness(const LevelHarness&) = delete;
  LevelHarness& operator=(const LevelHarness&) = delete;

  // Puts a new board for a copy of `map` on the scene and makes it current; the level builds on
  // the next frame. An earlier board is left as it is (the caller destroys it).
  Game* Build(const MapTile& map);

  // One frame of the fixed step; wall time follows from wherever it was last set.
  void Frame();
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Runs frames until the level is built and its cars have come in, at most `maxFrames`.
  void Settle(int maxFrames = 600);
  bool ResultShown() const;
  bool TouchFree() const;

  // Presses at `at`, moves by `delta` on the next frame and releases on the frame after; runs the
  // two frames in between.
  void Flick(Vec2 at, Vec2 delta);
  // Swipes the live piece made from map record `record` one way ("up", "right", "down", "left" or
  // a unit vector). False, with no frame run, when there is no such piece or no camera.
  bool Swipe(int record, Vec2 dir);
  bool Swipe(int record, const std::string& dir);
  static std::optional<Vec2> SwipeDir(const std::string& name);
  // Where the live piece of `record` is on the screen; empty when there is none.
  std::optional<Vec2> ScreenPointOf(int record) const;

  Game* game() const { return game_.get(); }
  Tile* Piece(int record, int nth = 0) const;
  // The map record `t` was made from; -1 when none.
  int RecordOf(const Tile* t) const;
  HeadlessBackend& backend() { return backend_; }
  FixedClock& clock() { return *clock_; }
  float dt() const { return backend_.step; }
  // Frames run since the current board was put on the scene, and the frame counter then.
  int64_t frames() const { return frames_; }
  int64_t base() const { return base_; }
  double Seconds() const { return double(frames_) * dt(); }

  // The state as `unpark-tool sim` prints it: frames, result, limits left, every piece.
  nlohmann::ordered_json Report() const;

 private:
  // What the board reads of the player's record for this level.
  static void SetRecordView(const MapTile& map);

  LevelHarnessOptions options_;
  // First: the back end below already writes the screen size into the World.
  World world_;
  World::Scope scope_{world_};
  HeadlessBackend backend_;
  std::shared_ptr<FixedClock> clock_;
  double wallMs_ = 0;
  int64_t lastWallMs_ = 0;
  std::deque<MapTile> maps_;  // every board built keeps its map until the world goes
  CompRef<Game> game_;
  std::vector<SimPieceView> views_;
  int64_t frames_ = 0;
  int64_t base_ = 0;
};

}  // namespace unpark
