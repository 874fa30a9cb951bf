// The two level checks of `unpark-tool validate` over the shipped levels, on 1, 2, 4 and 8 worker
// threads: the solver's and the proving player's replays, each level in a World of its own.
// The whole command's split between its checks: `unpark-tool validate --timings --jobs N`.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "BuildInfo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"
#include "tools/ParallelJobs.h"
#include "tools/prover/Prover.h"
#include "tools/solver/Solver.h"

using namespace unpark;

namespace {

// validate's order: the levels with the most pieces first.
std::vector<size_t> Order(const std::vector<MapTile>& levels) {
  std::vector<size_t> pieces;
  for (const MapTile& m : levels) pieces.push_back(m.tiles.size());
  return LargestFirst(pieces);
}

std::vector<MapTile> ShippedLevels() {
  std::ifstream in(std::string(UNPARK_SOURCE_ASSETS) + "/config/mapJson.json");
  std::stringstream ss;
  ss << in.rdbuf();
  MapStore store;
  MapConfig::Parse(ss.str(), "mapJson", store);
  std::vector<MapTile> levels;
  for (const auto& [key, map] : store) levels.push_back(map);
  return levels;
}

}  // namespace

static void BM_SolveShippedLevels(benchmark::State& state) {
  JobsScope workers;
  const std::vector<MapTile> levels = ShippedLevels();
  const solver::SolveOptions options{.maxStates = 2'000'000};
  for (auto _ : state) {
    auto moves = RunJobs<int>(levels.size(), int(state.range(0)), [&](size_t i) {
      auto puzzle = solver::Puzzle::Build(levels[i], nullptr);
      return puzzle ? solver::Solve(*puzzle, options).moves : -1;
    }, Order(levels));
    benchmark::DoNotOptimize(moves);
  }
  state.counters["levels"] = double(levels.size());
}
BENCHMARK(BM_SolveShippedLevels)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ProveShippedLevels(benchmark::State& state) {
  JobsScope workers;
  Log::SetInfoToStderr(false);
  Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  const std::vector<MapTile> levels = ShippedLevels();
  int proved = 0;
  for (auto _ : state) {
    auto won = RunJobs<bool>(levels.size(), int(state.range(0)),
                             [&](size_t i) { return prover::Prove(levels[i]).proved; }, Order(levels));
    proved = int(std::count(won.begin(), won.end(), true));
  }
  state.counters["levels"] = double(levels.size());
  state.counters["proved"] = proved;
}
BENCHMARK(BM_ProveShippedLevels)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
