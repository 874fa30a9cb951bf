// unpark-tool hint-bench: times the hint over every level's start board and every board along the
// plan it leads to (apply the hint's first move, ask again, until the lot is clear or no hint).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"
#include "app/tool/sim_common.h"

namespace unpark {
namespace {

int RunHintBench(const std::vector<std::string>& args) {
  CommandLine cl(args);
  if (auto u = cl.Unknown()) throw SimFail{"unknown option " + *u};
  auto pos = cl.Positional();
  if (pos.size() != 1) throw SimFail{"usage: hint-bench MAPFILE"};
  MapStore maps = SimLoadMaps(pos[0]);
  std::vector<std::string> keys;
  for (const auto& [key, map] : maps) keys.push_back(key);
  std::vector<std::pair<int64_t, std::string>> calls;
  int incomplete = 0;
  for (const std::string& key : keys) {
    auto level = SimBuild(maps, key, 1, 1.0f / 60.0f, false);
    level->Settle();
    Game* g = level->game();
    if (!g) continue;
    // A plan never needs more moves than this; the cap guards against a hint that goes round.
    const size_t cap = 4 * g->mCars.size() + 8;
    for (size_t step = 0; step <= cap; ++step) {
      auto t0 = std::chrono::steady_clock::now();
      Game::SSSOPPair hint = g->FindMinStepOutCar();
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
      calls.emplace_back(us, key);
      incomplete += g->bHintIncomplete;
      if (!hint.first || g->mCars.empty()) break;
      g->ApplyHintMove(*hint.first);
      if (g->mCars.empty()) break;
    }
  }
  if (calls.empty()) throw SimFail{"no levels in " + pos[0]};
  std::vector<int64_t> us;
  for (const auto& c : calls) us.push_back(c.first);
  std::sort(us.begin(), us.end());
  auto worst = std::max_element(calls.begin(), calls.end());
  nlohmann::ordered_json out;
  out["calls"] = calls.size();
  out["median_us"] = us[us.size() / 2];
  out["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
  out["max_us"] = us.back();
  out["worst"] = worst->second;
  out["incomplete"] = incomplete;
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

ToolCommand hintBenchCommand("hint-bench", "hint-bench MAPFILE", [](const std::vector<std::string>& args) {
  try {
    return RunHintBench(args);
  } catch (const SimFail& f) {
    std::fprintf(stderr, "unpark-tool hint-bench: %s\n", f.msg.c_str());
    return 1;
  }
});

}  // namespace
}  // namespace unpark
