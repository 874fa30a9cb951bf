#pragma once
// A fresh process-wide world for each test: no nodes, no handlers, no hooks, a headless back end
// with a fixed step, and the framework's frame hooks installed.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "framework/Framework.h"

namespace unpark::test {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs n frames of the fixed step.
  void Frames(int n = 1);
  void Frame(float dt) { Engine::Get().RunFrame(dt); }
  HeadlessBackend backend{1.0f / 60.0f};
};

}  // namespace unpark::test
