#include <gtest/gtest.h>

#include "engine/Effects.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

using EffectsTest = AssetWorldTest;

TEST_F(EffectsTest, EffectIsPlacedAndDestroyedAfterItsTime) {
  Write("eff/weather/rain.json", R"({"lifetime": 0.5, "children": [{"name": "drop", "mesh": {"shape": "sphere"}}]})");
  Node* parent = Node::Create("scenery");
  parent->localPosition = {10, 0, 0};
  Node* fx = Effects::Spawn("eff/weather/rain", {1, 2, 3}, parent);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), parent);
  EXPECT_NEAR(fx->position().x, 1, 1e-5);
  EXPECT_NEAR(fx->localPosition.x, -9, 1e-5);
  Handle h = fx->handle();
  Frames(27);  // 0.45 s
  EXPECT_NE(Node::FromHandle(h), nullptr);
  Frames(6);
  EXPECT_EQ(Node::FromHandle(h), nullptr);

  // The caller's time wins over the file's; 0 keeps it until its owner goes.
  Handle longer = Effects::SpawnLocal("eff/weather/rain", parent, 1.0f)->handle();
  Handle forever = Effects::SpawnLocal("eff/weather/rain", parent, 0)->handle();
  Frames(45);
  EXPECT_NE(Node::FromHandle(longer), nullptr);
  Frames(20);
  EXPECT_EQ(Node::FromHandle(longer), nullptr);
  EXPECT_NE(Node::FromHandle(forever), nullptr);
  parent->Destroy();
  EXPECT_EQ(Node::FromHandle(forever), nullptr);
}

TEST_F(EffectsTest, MissingEffectLogsAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(Effects::Spawn("eff/none/none", {}, nullptr, 1), nullptr);
  EXPECT_TRUE(log.HasError("eff/none/none"));
}

}  // namespace
}  // namespace unpark::test
