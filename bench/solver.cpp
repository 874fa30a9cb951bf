// Solver speed in stored states per second, single-threaded, on the shipped levels whose searches
// store the most states (the hardest ones, picked the same way every run). A run that finds no
// busy level fails: a benchmark that measures nothing must not pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BuildInfo.h"
#include "tools/generator/MapFile.h"
#include "tools/solver/Solver.h"

using namespace unpark;

namespace {

constexpr uint64_t kMaxStates = 3'000'000;
constexpr uint64_t kBusy = 20'000;  // stored states that make a search worth timing

struct BusyLevel {
  std::string name;
  solver::Puzzle puzzle;
  uint64_t states;
};

const std::vector<BusyLevel>& BusyLevels() {
  static const std::vector<BusyLevel> levels = [] {
    const std::string path = std::string(UNPARK_SOURCE_ASSETS) + "/config/mapJson.json";
    std::string error;
    auto store = generator::ReadMapFile(path, &error);
    if (!store) {
      std::fprintf(stderr, "bench_solver: %s\n", error.c_str());
      std::exit(1);
    }
    std::vector<BusyLevel> out;
    for (const auto& [name, map] : *store) {
      auto p = solver::Puzzle::Build(map, &error);
      if (!p) continue;
      solver::SolveResult r = solver::Solve(*p, {.maxStates = kMaxStates});
      if (!r.capped && r.states >= kBusy) out.push_back({name, *p, r.states});
    }
    std::sort(out.begin(), out.end(), [](const BusyLevel& a, const BusyLevel& b) {
      return a.states != b.states ? a.states > b.states : a.name < b.name;
    });
    if (out.size() > 4) out.resize(4);
    if (out.empty()) {
      std::fprintf(stderr, "bench_solver: no shipped level stores %llu states or more\n",
                   static_cast<unsigned long long>(kBusy));
      std::exit(1);
    }
    return out;
  }();
  return levels;
}

void BM_SolveBusyLevel(benchmark::State& state) {
  const auto& levels = BusyLevels();
  const BusyLevel& level = levels[static_cast<size_t>(state.range(0)) % levels.size()];
  state.SetLabel(level.name);
  uint64_t states = 0;
  for (auto _ : state) {
    solver::SolveResult r = solver::Solve(level.puzzle, {.maxStates = kMaxStates});
    states += r.states;
    benchmark::DoNotOptimize(r.moves);
  }
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["states"] = static_cast<double>(states / static_cast<uint64_t>(state.iterations()));
}
BENCHMARK(BM_SolveBusyLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
