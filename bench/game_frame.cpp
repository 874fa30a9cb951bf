// One whole frame of the World (input, behaviours, timers, tweens, physics, the level controller)
// on a 20 × 20 lot packed with moving cars, after a warm-up of the given number of frames: the
// time per frame must not grow with the length of a run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BuildInfo.h"
#include "board/Game.h"
#include "board/LevelHarness.h"
#include "engine/Log.h"
#include "engine/Paths.h"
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

// Keeps at least half the cars moving: a lot that has emptied is set up again and, once its cars
// have come in (as for the first launch), launched again. The frames that build the lot and grow
// its cars in are not the frames of moving cars this bench times.
// Not inlined, so a profile can tell its untimed frames from the timed ones.
[[gnu::noinline]] bool Relaunch(LevelHarness& level, Game* game) {
  if (Moving(game) >= 50 && !game->bEnd) return false;
  LocalEvent::Send("reset_game");
  level.Frame();
  level.Settle();
  LaunchAll(game);
  return true;
}

// The timed frame, kept out of line so an instruction count can be taken of it alone
// (valgrind --tool=callgrind --toggle-collect='TimedFrame*').
[[gnu::noinline]] void TimedFrame(LevelHarness& level) { level.Frame(); }

static void BM_GameFrame(benchmark::State& state) {
  Log::SetInfoToStderr(false);
  Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  MapStore maps;
  MapConfig::Parse(PackedLot(), "bench", maps);
  LevelHarness level(*maps.Find("0_0"), {.seed = 3});
  level.Frames(60);
  Game* game = level.game();
  LaunchAll(game);
  for (int64_t i = 0; i < state.range(0); ++i) {
    level.Frame();
    Relaunch(level, game);
  }
  int moving = 0;
  for (auto _ : state) {
    TimedFrame(level);
    moving += Moving(game);
    state.PauseTiming();
    Relaunch(level, game);
    state.ResumeTiming();
  }
  state.counters["cars"] = double(game->mCars.size());
  state.counters["moving"] = double(moving) / double(std::max<int64_t>(1, state.iterations()));
}
// Run with --benchmark_repetitions=N: on a shared machine others' work only ever adds time, so next
// to the median the quickest run ("min") is the closest figure to the frame on a quiet core.
BENCHMARK(BM_GameFrame)
    ->ArgName("after")
    ->Arg(500)
    ->Arg(50'000)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
// The same frames every run, for an instruction count that two builds can be compared by:
// valgrind --tool=callgrind --toggle-collect='TimedFrame*' bench_game_frame --benchmark_filter=counted
BENCHMARK(BM_GameFrame)->ArgName("counted")->Arg(500)->Iterations(300)->Unit(benchmark::kMicrosecond);
