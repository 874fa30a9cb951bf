#pragma once
// What `sim`, `hint` and `hint-bench` share: reading a map file and a script, and one level built
// exactly as the game builds it, run headless frame by frame with the script's swipes and pointer
// events fed in.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Game.h"
#include "engine/Clock.h"
#include "engine/World.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace unpark {

struct SimFail {
  std::string msg;
};

struct SimStep {
  int64_t frame = 0;
  enum Kind { Swipe, Down, Move, Up } kind = Swipe;
  int tile = 0;
  Vec2 dir{};
  Vec2 pos{};
};

std::string SimReadFile(const std::string& path);
// A JSON array of {"frame": F, "swipe": {"tile": T, "dir": D}} or {"frame": F, "pointer": {...}}.
std::vector<SimStep> SimParseScript(const std::string& path);

// Loads every level of `mapPath` into the map store. Throws SimFail.
void SimLoadMaps(const std::string& mapPath);

// One headless world holding the level `key` of the loaded maps. Throws SimFail.
class SimLevel {
 public:
  SimLevel(const std::string& key, uint64_t seed, float dt, bool recordEvents);
  ~SimLevel();
  SimLevel(const SimLevel&) = delete;
  SimLevel& operator=(const SimLevel&) = delete;

  Game* game() const { return gref_.get(); }
  // Runs up to `frames` frames feeding `steps`; `afterFrame` runs after each frame and returns
  // false to stop early. Returns the number of frames run.
  int64_t Run(int64_t frames, const std::vector<SimStep>& steps, const std::function<bool(Game*)>& afterFrame);
  // Runs frames until the level is built and its cars have come in (at most `maxFrames`).
  void Settle(int64_t maxFrames = 600);
  // The index of the map record `t` was made from; -1 when none.
  int RecordOf(const Tile* t) const;
  // The frame counter before the first frame of the level.
  int64_t base() const { return base_; }

 private:
  World& outer_;
  World world_;
  World::Scope scope_;
  float dt_;
  HeadlessBackend backend_;
  std::shared_ptr<FixedClock> clock_;
  CompRef<Game> gref_;
  int64_t base_ = 0;
  double wallMs_ = 0;
};

// One hint move as the tools print it: `tile` is the map record of the moving piece.
nlohmann::ordered_json HintMoveJson(const SimLevel& level, const Game::_SSSOP* m);

}  // namespace unpark
