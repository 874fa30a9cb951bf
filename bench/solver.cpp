// Solver speed in stored states per second, single-threaded, on dense boss-sized lots drawn from
// the generator's recipe: the first few whose search stores at least 50,000 states.
#include <benchmark/benchmark.h>

#include "tools/generator/LevelGenerator.h"
#include "tools/solver/Solver.h"

using namespace unpark;

namespace {

const std::vector<solver::Puzzle>& BusyLots() {
  static const std::vector<solver::Puzzle> lots = [] {
    std::vector<solver::Puzzle> out;
    generator::Rng rng(2024, 3, 30);
    generator::Recipe recipe = generator::RecipeFor(EmLvType::BOSS, 30, rng);
    for (int n = 0; n < 2000 && out.size() < 4; ++n) {
      MapTile m = generator::DrawLot(recipe, rng);
      std::string error;
      auto p = solver::Puzzle::Build(m, &error);
      if (!p) continue;
      solver::SolveResult r = solver::Solve(*p, {.maxStates = 3'000'000});
      if (!r.capped && r.states >= 50'000) out.push_back(*p);
    }
    return out;
  }();
  return lots;
}

void BM_SolveBusyLot(benchmark::State& state) {
  const auto& lots = BusyLots();
  if (lots.size() <= static_cast<size_t>(state.range(0))) {
    state.SkipWithError("no busy lot found");
    return;
  }
  const solver::Puzzle& p = lots[static_cast<size_t>(state.range(0))];
  uint64_t states = 0;
  for (auto _ : state) {
    solver::SolveResult r = solver::Solve(p, {.maxStates = 3'000'000});
    states += r.states;
    benchmark::DoNotOptimize(r.moves);
  }
  state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["states"] = static_cast<double>(states / static_cast<uint64_t>(state.iterations()));
}
BENCHMARK(BM_SolveBusyLot)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
