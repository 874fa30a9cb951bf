// The hint's search time: on the shipped levels (start boards and every board along the plan the
// hint leads to) and on seeded random crowded 20 × 20 lots. Counters report the slowest call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "BuildInfo.h"
#include "board/Game.h"
#include "board/LevelHarness.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"
#include "tests/testkit/HintRandomBoard.h"

using namespace unpark;

namespace {

// One headless world the levels are built in one after another; the map store is left alone.
struct HintWorld {
  LevelHarness level{{.seed = 3}};
  HintWorld() {
    Log::SetInfoToStderr(false);
    Log::SetErrorToStderr(false);
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  }
  Game* Build(const MapTile& map) {
    Game* g = level.Build(map);
    level.Settle(200);
    return g;
  }
  void Drop(Game* g) {
    g->node()->Destroy();
    level.Frame();
  }
};

MapStore ReadMaps(const std::string& text, const std::string& file) {
  MapStore maps;
  MapConfig::Parse(text, file, maps);
  return maps;
}

// Every board the hint meets on its way through `g`'s level, as saved piece positions.
struct Board {
  std::vector<std::pair<Tile*, Vec3>> at;
  std::vector<Car*> cars;
};

std::vector<Board> AlongPlan(Game* g, bool freePass) {
  std::vector<Board> boards;
  for (size_t s = 0; s <= 4 * g->mCars.size() + 8 && !g->mCars.empty(); ++s) {
    Board b;
    b.cars = g->mCars;
    for (Car* c : g->mCars) b.at.emplace_back(c, c->position());
    boards.push_back(b);
    auto h = g->FindMinStepOutCar(freePass);
    if (!h.first) break;
    g->ApplyHintMove(*h.first);
  }
  return boards;
}

void Restore(Game* g, const Board& b) {
  g->mCars = b.cars;
  for (auto& [t, p] : b.at) t->SetPosition(p);
}

// Times the hint over the boards, one board per iteration.
void Run(benchmark::State& state, Game* g, const std::vector<Board>& boards, bool freePass) {
  double worst = 0;
  size_t i = 0, incomplete = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(g, boards[i % boards.size()]);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(g->FindMinStepOutCar(freePass));
    worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    incomplete += g->bHintIncomplete;
    ++i;
  }
  state.counters["boards"] = double(boards.size());
  state.counters["worst_us"] = worst;
  state.counters["incomplete"] = double(incomplete);
}

}  // namespace

static void BM_HintShippedLevels(benchmark::State& state) {
  HintWorld w;
  std::ifstream in(std::string(UNPARK_SOURCE_ASSETS) + "/config/mapJson.json");
  std::stringstream ss;
  ss << in.rdbuf();
  MapStore maps = ReadMaps(ss.str(), "mapJson");
  double worst = 0;
  size_t calls = 0;
  for (auto _ : state) {
    // One level at a time keeps its pieces alive; the boards of all levels are timed in turn.
    for (const auto& [key, map] : maps) {
      state.PauseTiming();
      Game* g = w.Build(map);
      std::vector<Board> boards = AlongPlan(g, true);
      state.ResumeTiming();
      for (const Board& b : boards) {
        state.PauseTiming();
        Restore(g, b);
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(g->FindMinStepOutCar());
        worst = std::max(worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        ++calls;
      }
      state.PauseTiming();
      w.Drop(g);
      state.ResumeTiming();
    }
  }
  state.counters["calls"] = double(calls);
  state.counters["worst_us"] = worst;
}
BENCHMARK(BM_HintShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

// range(0): seed; range(1): 1 = the free-car pass on, 0 = the search alone on every board.
static void BM_HintRandom20x20(benchmark::State& state) {
  HintWorld w;
  const uint64_t seed = uint64_t(state.range(0));
  const bool freePass = state.range(1) != 0;
  auto b = hintboard::RandomBoard(seed, 20, 20, 100, seed % 2 == 0, seed % 3 == 0 ? 30 : 0);
  if (seed % 4 == 0) hintboard::DropFreeCars(b);
  MapStore maps = ReadMaps(hintboard::BoardMapJson(b), "random");
  Game* g = w.Build(*maps.Find("0_0"));
  std::vector<Board> boards = AlongPlan(g, freePass);
  Run(state, g, boards, freePass);
  state.counters["cars"] = double(boards.front().cars.size());
  w.Drop(g);
}
BENCHMARK(BM_HintRandom20x20)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
