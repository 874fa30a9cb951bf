#include <gtest/gtest.h>

#include "engine/Handle.h"
#include "engine/Node.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

TEST(HandleTest, AReusedSlotDoesNotAnswerAnOldHandle) {
  SlotTable<int> table;
  int a = 1, b = 2;
  Handle ha = table.Add(&a);
  EXPECT_TRUE(ha);
  EXPECT_FALSE(Handle{});
  EXPECT_EQ(table.Get(ha), &a);
  table.Remove(ha);
  EXPECT_EQ(table.Get(ha), nullptr);
  Handle hb = table.Add(&b);
  EXPECT_EQ(hb.index, ha.index);  // the slot is reused...
  EXPECT_NE(hb, ha);              // ...under a new generation
  EXPECT_EQ(table.Get(ha), nullptr);
  EXPECT_EQ(table.Get(hb), &b);
  table.Remove(ha);  // a stale handle removes nothing
  EXPECT_EQ(table.Get(hb), &b);
  EXPECT_EQ(table.LiveCount(), 1u);
  EXPECT_EQ(table.Get(Handle{}), nullptr);
  EXPECT_EQ(table.Get(Handle{99, 0}), nullptr);
}

using NodeRefTest = test::WorldTest;

struct Thing : Component {};

TEST_F(NodeRefTest, WeakReferencesGoEmptyWithTheirNodeAndStayEmpty) {
  Node* n = Node::Create("n");
  Thing* t = n->AddComponent<Thing>();
  NodeRef ref(n);
  CompRef<Thing> cref(t);
  EXPECT_EQ(ref.get(), n);
  EXPECT_EQ(cref.get(), t);
  n->Destroy();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  Frames(1);
  // New nodes may take the freed slot; the old references still resolve to nothing.
  for (int i = 0; i < 8; ++i) Node::Create("new");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(Node::FromHandle(ref.handle()), nullptr);
  EXPECT_FALSE(NodeRef());
  EXPECT_FALSE(CompRef<Thing>());
}

}  // namespace
}  // namespace unpark
