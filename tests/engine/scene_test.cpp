/*
 * Checks how scenes are swapped and searched. Loading a registered name drops the active scene's
 * nodes and runs that scene's builder, while nodes marked to be kept move to the persistent scene
 * and survive.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

using SceneTest = test::WorldTest;

TEST_F(SceneTest, SwitchingScenesReplacesItsNodesAndKeepsMarkedOnes) {
  Scenes::Register("start", [](Scene& s) {
    Node::Create("loading");
    // The new scene is already active while its builder runs, so nodes created there land in it.
    EXPECT_EQ(&s, &Scenes::Active());
  });
  Scenes::Register("game", [](Scene&) { Node::Create("board"); });
  ASSERT_TRUE(Scenes::Has("game"));
  ASSERT_TRUE(Scenes::Load("start"));
  EXPECT_EQ(Scenes::Active().name, "start");
  NodeRef loading(Scenes::Active().FindRoot("loading"));
  ASSERT_TRUE(loading);
  Node* manager = Node::Create("Manager");
  Node* managerChild = Node::Create("child", manager);
  Scenes::KeepAcrossScenes(managerChild);  // marks the whole top-level object
  // Marking the child moved its root.
  EXPECT_EQ(manager->scene(), &Scenes::Persistent());

  ASSERT_TRUE(Scenes::Load("game"));
  EXPECT_EQ(Scenes::Active().name, "game");
  EXPECT_FALSE(loading);
  EXPECT_NE(Scenes::Active().FindRoot("board"), nullptr);
  EXPECT_EQ(Scenes::Active().roots().size(), 1u);
  EXPECT_TRUE(NodeRef(manager));
  EXPECT_EQ(Scenes::FindActiveByName("child"), managerChild);

  // An unknown name is refused before anything is unloaded, so the current scene keeps its nodes.
  EXPECT_FALSE(Scenes::Load("nowhere"));
  EXPECT_EQ(Scenes::Active().name, "game");
  EXPECT_NE(Scenes::Active().FindRoot("board"), nullptr);
}

TEST_F(SceneTest, FindActiveByNameSkipsInactiveNodesAndLooksInTheActiveSceneFirst) {
  Node* kept = Node::Create("X");
  Scenes::KeepAcrossScenes(kept);
  EXPECT_EQ(Scenes::FindActiveByName("X"), kept);
  Node* off = Node::Create("X");
  off->SetActive(false);
  EXPECT_EQ(Scenes::FindActiveByName("X"), kept);
  // Nested under holder, it still wins over the persistent X, and the inactive X before it is
  // passed over.
  Node* on = Node::Create("X", Node::Create("holder"));
  EXPECT_EQ(Scenes::FindActiveByName("X"), on);
  Node::Create("Y", off);
  // Y is switched on itself, but its parent is off.
  EXPECT_EQ(Scenes::FindActiveByName("Y"), nullptr);
}

}  // namespace
}  // namespace unpark
