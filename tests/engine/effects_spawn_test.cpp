#include <gtest/gtest.h>

#include "engine/Effects.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/anim/Animator.h"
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

// An effect's clip player leaves the frame's behaviour pass once its clip has ended (the timer that
// removes the effect is ticked apart from the pass) and joins it again when a clip is played.
TEST_F(EffectsTest, FinishedClipStopsCostingUntilPlayedAgain) {
  Write("eff/hit/hit.json", R"({"lifetime": 1, "children": [{"name": "spark"}],
    "clips": {"play": {"length": 0.1, "tracks": [{"path": "spark", "prop": "pos", "keys": [[0, 0, 0, 0], [0.1, 2, 0, 0]]}]}}})");
  Node* fx = Effects::Spawn("eff/hit/hit", {}, nullptr);
  ASSERT_NE(fx, nullptr);
  auto* anim = fx->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  Node* spark = fx->Find("spark");
  EXPECT_EQ(fx->behaviourCount(), 1);
  Frames(3);
  EXPECT_TRUE(anim->IsPlaying());
  Frames(5);  // past 0.1 s: the clip has ended on its last frame
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(spark->localPosition.x, 2, 1e-5);
  EXPECT_EQ(fx->behaviourCount(), 0);

  ASSERT_TRUE(anim->PlayAnim("play", 1, true));
  EXPECT_EQ(fx->behaviourCount(), 1);
  EXPECT_NEAR(spark->localPosition.x, 0, 1e-5);
  Frame(0.05f);
  EXPECT_NEAR(spark->localPosition.x, 1, 1e-4);

  // A copy of a resting player rests too.
  Frames(5);
  Node* copy = fx->Instantiate(nullptr);
  EXPECT_EQ(copy->behaviourCount(), 0);
  Handle h = fx->handle();
  Frames(60);
  EXPECT_EQ(Node::FromHandle(h), nullptr);
}

// The removal countdown runs only while the effect is active, and a copy counts down on its own
// from where the original was. Steps of 1/32 s keep the sums exact.
TEST_F(EffectsTest, CountdownPausesWhileInactiveAndCopiesKeepTheirTime) {
  constexpr float kStep = 1.0f / 32;
  Write("eff/weather/rain.json", R"({"lifetime": 0.125, "children": [{"name": "drop"}]})");
  Node* parent = Node::Create("scenery");
  Node* fx = Effects::Spawn("eff/weather/rain", {}, parent);
  ASSERT_NE(fx, nullptr);
  Handle h = fx->handle();
  Frame(kStep);
  Frame(kStep);
  parent->SetActive(false);
  for (int i = 0; i < 10; ++i) Frame(kStep);
  EXPECT_NE(Node::FromHandle(h), nullptr);
  parent->SetActive(true);
  Handle copy = fx->Instantiate(parent)->handle();
  Frame(kStep);
  EXPECT_NE(Node::FromHandle(h), nullptr);
  EXPECT_NE(Node::FromHandle(copy), nullptr);
  Frame(kStep);
  EXPECT_EQ(Node::FromHandle(h), nullptr);
  EXPECT_EQ(Node::FromHandle(copy), nullptr);

  // Spawned between frames, it counts from the very next one.
  Handle next = Effects::Spawn("eff/weather/rain", {}, parent, kStep)->handle();
  Frame(kStep);
  EXPECT_EQ(Node::FromHandle(next), nullptr);
}

TEST_F(EffectsTest, MissingEffectLogsAndGivesNothing) {
  LogCapture log;
  EXPECT_EQ(Effects::Spawn("eff/none/none", {}, nullptr, 1), nullptr);
  EXPECT_TRUE(log.HasError("eff/none/none"));
}

}  // namespace
}  // namespace unpark::test
