// The cost of one empty engine frame with frame timers: the floor under every other frame.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "framework/UIBase.h"

using namespace unpark;

static void BM_EngineFrame(benchmark::State& state) {
  World world;
  World::Scope scope(world);
  for (int i = 0; i < state.range(0); ++i) {
    Node* n = Node::Create("n" + std::to_string(i));
    UIBase::AddTime([] {}, 0.5f, n, "tick");
  }
  for (auto _ : state) Engine::Get().RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_EngineFrame)->Arg(10)->Arg(1000);
