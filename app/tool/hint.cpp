// unpark-tool hint: the in-game hint for a level's start board, or for the board a script leaves.
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"
#include "app/tool/sim_common.h"

namespace unpark {
namespace {

int RunHint(const std::vector<std::string>& args) {
  CommandLine cl(args);
  auto scriptPath = cl.Value("--script");
  if (auto u = cl.Unknown()) throw SimFail{"unknown option " + *u};
  auto pos = cl.Positional();
  if (pos.size() != 2) throw SimFail{"usage: hint MAPFILE KEY [--script FILE]"};
  std::vector<SimStep> steps = scriptPath ? SimParseScript(*scriptPath) : std::vector<SimStep>{};
  MapStore maps = SimLoadMaps(pos[0]);
  if (!maps.Find(pos[1])) throw SimFail{"no level " + pos[1] + " in " + pos[0]};
  auto level = SimBuild(maps, pos[1], 1, 1.0f / 60.0f, false);
  // A script runs as `sim` runs it: 600 frames from the build, frames counted from there.
  if (steps.empty()) level->Settle();
  else SimRun(*level, 600, steps, nullptr);
  Game* g = level->game();
  if (!g) throw SimFail{"the level was not built"};
  auto t0 = std::chrono::steady_clock::now();
  Game::SSSOPPair hint = g->FindMinStepOutCar();
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  nlohmann::ordered_json out;
  out["first"] = HintMoveJson(*level, hint.first.get());
  out["last"] = HintMoveJson(*level, hint.second.get());
  out["us"] = us;
  out["complete"] = !g->bHintIncomplete;
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

ToolCommand hintCommand("hint", "hint MAPFILE KEY [--script FILE]", [](const std::vector<std::string>& args) {
  try {
    return RunHint(args);
  } catch (const SimFail& f) {
    std::fprintf(stderr, "unpark-tool hint: %s\n", f.msg.c_str());
    return 1;
  }
});

}  // namespace
}  // namespace unpark
