#pragma once
// A fresh World for each test: no nodes, no handlers, no hooks, and a headless back end with a
// fixed step.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/backend/headless/HeadlessBackend.h"

namespace unpark::test {

class WorldTest : public ::testing::Test {
 protected:
  WorldTest();
  void SetUp() override;
  void TearDown() override;
  // Runs n frames of the fixed step in the current World.
  void Frames(int n = 1);
  void Frame(float dt) { Engine::Get().RunFrame(dt); }
  // Drops the World and starts again in a new one, as a second start of the game would.
  void NewWorld();
  HeadlessBackend backend{1.0f / 60.0f};

 private:
  std::unique_ptr<World> world_;
  std::optional<World::Scope> scope_;
};

}  // namespace unpark::test
