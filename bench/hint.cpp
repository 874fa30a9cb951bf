// The hint's search time: on the shipped levels (start boards and every board along the plan the
// hint leads to) and on seeded random crowded 20 × 20 lots. Counters report the slowest call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "BuildInfo.h"
#include "board/Game.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/World.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tables/MapConfig.h"
#include "tests/testkit/HintRandomBoard.h"

using namespace unpark;

namespace {

struct HintWorld {
  HeadlessBackend backend{1.0f / 60.0f};
  unpark::World world;
  unpark::World::Scope scope{world};
  HintWorld() {
    Log::SetInfoToStderr(false);
    Log::SetErrorToStderr(false);
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
    Engine::Get().SetBackend(&backend);
    GameModel::Seed(3);
  }
  ~HintWorld() { Engine::Get().SetBackend(nullptr); }
  Game* Build(const std::string& key) {
    const MapTile* map = MapConfig::Ins().FindMapWithKey(key);
    GameRecord::Cur() = GameRecord{};
    GameRecord::Cur().emlvt = map->emlvt;
    GameRecord::Cur().lv = map->lv;
    Game* g = Node::Create("board")->AddComponent<Game>();
    for (int i = 0; i < 200 && (i < 2 || TouchLocks::IsLocked("_ToShowAnim")); ++i) Engine::Get().RunFrame(1.0f / 60.0f);
    return g;
  }
  void Drop(Game* g) {
    g->node()->Destroy();
    Engine::Get().RunFrame(1.0f / 60.0f);
  }
};

void ApplyMove(Game& g, const Game::_SSSOP& m) {
  Tile* t = m.car.get();
  if (!t) return;
  if (m.emrt == Game::_SSSOP::EmRType::OUT || m.rtidx < 0) return g.RemoveTile(t);
  t->idx = m.rtidx;
  t->SetPosition(g.GetTilePosWithTile(t));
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
    ApplyMove(*g, *h.first);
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
  MapConfig::Parse(ss.str(), "mapJson", MapConfig::Ins().mapTiles);
  // One level at a time keeps its pieces alive; the boards of all levels are timed in turn.
  std::vector<std::string> keys;
  for (const auto& [key, map] : MapConfig::Ins().mapTiles) keys.push_back(key);
  double worst = 0;
  size_t calls = 0;
  for (auto _ : state) {
    for (const std::string& key : keys) {
      state.PauseTiming();
      Game* g = w.Build(key);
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
  MapConfig::Parse(hintboard::BoardMapJson(b), "random", MapConfig::Ins().mapTiles);
  Game* g = w.Build("0_0");
  std::vector<Board> boards = AlongPlan(g, freePass);
  Run(state, g, boards, freePass);
  state.counters["cars"] = double(boards.front().cars.size());
  w.Drop(g);
}
BENCHMARK(BM_HintRandom20x20)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7, 8}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
