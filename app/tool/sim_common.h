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
#include "board/LevelHarness.h"
#include "tables/MapConfig.h"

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

// Every level of `mapPath`. Throws SimFail.
MapStore SimLoadMaps(const std::string& mapPath);

// The level `key` of `maps` in a headless world, as the tools run it. Throws SimFail.
std::unique_ptr<LevelHarness> SimBuild(const MapStore& maps, const std::string& key, uint64_t seed, float dt,
                                       bool recordEvents);

// Runs up to `frames` frames feeding `steps`; `afterFrame` runs after each frame and returns
// false to stop early. Returns the number of frames run.
int64_t SimRun(LevelHarness& level, int64_t frames, const std::vector<SimStep>& steps,
               const std::function<bool(Game*)>& afterFrame);

// One hint move as the tools print it: `tile` is the map record of the moving piece.
nlohmann::ordered_json HintMoveJson(const LevelHarness& level, const Game::_SSSOP* m);

}  // namespace unpark
