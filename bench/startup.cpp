// Start-up's loads with the shipped content: each of the six alone, and all six together as the
// start-up scene runs them (budget: all six within 100 ms). Frames are stepped until every done.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>

#include "BuildInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/World.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/model/ModelCache.h"
#include "engine/ui/UITemplates.h"
#include "framework/Dispatcher.h"
#include "progress/startup/StartupLoads.h"

using namespace unpark;

namespace {

struct BenchWorld {
  BenchWorld() {
    Log::SetInfoToStderr(false);
    Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
    Paths::SetDataDir((std::filesystem::temp_directory_path() / "unpark_bench_startup").string());
  }
};

// Runs the named loads from a fresh world and steps frames until all are done; false on a failure.
bool RunLoads(BenchWorld&, const std::vector<std::string>& names, std::string* problem) {
  World world;
  World::Scope scope(world);
  HeadlessBackend backend;  // after the scope: it sets the World's screen size
  Engine::Get().SetBackend(&backend);
  UITemplates::Clear();
  ModelCache::Clear();
  size_t done = 0;
  bool failed = false;
  for (const std::string& n : names)
    StartupLoads::Default(n)([&] { ++done; },
                             [&](const std::string& p) {
                               failed = true;
                               *problem = p;
                             });
  while (done < names.size() && !failed) {
    Engine::Get().RunFrame(backend.step);
    std::this_thread::yield();  // the tables and maps wait for a worker thread
  }
  return !failed;
}

void BM_AllStartupLoads(benchmark::State& state) {
  BenchWorld w;
  std::string problem;
  for (auto _ : state)
    if (!RunLoads(w, StartupLoads::Names(), &problem)) state.SkipWithError(problem.c_str());
  Dispatcher::Shutdown();
}
BENCHMARK(BM_AllStartupLoads)->Unit(benchmark::kMillisecond);

void BM_StartupLoad(benchmark::State& state) {
  BenchWorld w;
  const std::string& name = StartupLoads::Names()[static_cast<size_t>(state.range(0))];
  state.SetLabel(name);
  std::string problem;
  for (auto _ : state)
    if (!RunLoads(w, {name}, &problem)) state.SkipWithError(problem.c_str());
  Dispatcher::Shutdown();
}
BENCHMARK(BM_StartupLoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
