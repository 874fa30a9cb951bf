#include "tests/testkit/TestWorld.h"

#include "framework/Dispatcher.h"

namespace unpark::test {

WorldTest::WorldTest() : world_(std::make_unique<World>()) { scope_.emplace(*world_); }

void WorldTest::SetUp() { Engine::Get().SetBackend(&backend); }

void WorldTest::TearDown() {
  // Worker jobs and nodes may still write to what the fixture holds; neither outlives TearDown.
  Dispatcher::Shutdown();
  Engine::Get().SetBackend(nullptr);
  scope_.reset();
  world_.reset();
}

void WorldTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().RunFrame(backend.step);
}

void WorldTest::NewWorld() {
  Dispatcher::Shutdown();
  scope_.reset();
  world_ = std::make_unique<World>();
  scope_.emplace(*world_);
  Engine::Get().SetBackend(&backend);
}

}  // namespace unpark::test
