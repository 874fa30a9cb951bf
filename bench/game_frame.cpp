// One frame of the level controller's update on a 20 × 20 lot packed with moving cars.
#include <benchmark/benchmark.h>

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
#include "framework/LocalEvent.h"
#include "tables/MapConfig.h"

using namespace unpark;

namespace {

std::string PackedLot() {
  // 100 small cars in ten columns of ten, all facing up.
  std::string tiles;
  int n = 0;
  for (int r = 0; r < 20; r += 2)
    for (int c = 0; c < 20; c += 2) {
      tiles += (n ? ", \"" : "\"") + std::to_string(n) + "\": {\"t\": 1, \"i\": " + std::to_string(c + r * 20) +
               ", \"a\": 0, \"c\": 1, \"rs\": {}}";
      ++n;
    }
  return "{\"0_0\": {\"key\": \"0_0\", \"width\": 20, \"height\": 20, \"bossToLv\": 0, \"limitTime\": 0, "
         "\"limitStep\": 0, \"starStep3\": 3, \"starStep2\": 2, \"starStep1\": 1, \"tiles\": {" +
         tiles + "}}}";
}

// Every car on the lot starts a run up at once.
void LaunchAll(Game* g) {
  for (Car* c : g->mCars) {
    c->moveAngle = 0;
    c->emms = EmMStatus::PARK;
    c->oldPos = c->position();
  }
}

int Moving(const Game* g) {
  int n = 0;
  for (const Car* c : g->mCars) n += c->emms != EmMStatus::NULL_ && c->emms != EmMStatus::WAIT;
  return n;
}

}  // namespace

static void BM_GameFrame(benchmark::State& state) {
  World world;
  World::Scope scope(world);
  Log::SetInfoToStderr(false);
  Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  HeadlessBackend backend(1.0f / 60.0f);
  Engine::Get().SetBackend(&backend);
  GameModel::Seed(3);
  MapConfig::Parse(PackedLot(), "bench", MapConfig::Ins().mapTiles);
  GameRecord::Cur() = GameRecord{};
  Game* game = Node::Create("board")->AddComponent<Game>();
  for (int i = 0; i < 60; ++i) Engine::Get().RunFrame(1.0f / 60.0f);
  LaunchAll(game);
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    game->Update(dt);
    if (Moving(game) < 50 || game->bEnd) {
      state.PauseTiming();
      LocalEvent::Send("reset_game");
      Engine::Get().RunFrame(dt);
      LaunchAll(game);
      state.ResumeTiming();
    }
  }
  state.counters["cars"] = double(game->mCars.size());
  Engine::Get().SetBackend(nullptr);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);
