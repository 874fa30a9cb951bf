/*
 * Exercises node trees and the behaviours on them: lookup, copying, destruction and the per-frame
 * pass. Several tests attach probes that append events to one journal, run whole frames and
 * compare the journal exactly, so order counts as much as content. Destroying a node works in two
 * stages: weak references and the parent link go at once, the memory at the end of the frame. A
 * test may therefore still read a destroyed node, but not after its next Frames call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

// The journal outlives the nodes: tear-down destroys them and they still write to it.
class NodeTest : public test::WorldTest {
 protected:
  std::vector<std::string> j;
};

// Records its life into a shared journal as "<node>:<event>".
struct Probe : Behaviour {
  // The journal is borrowed and must outlive the probe, since OnDestroy still writes to it.
  explicit Probe(std::vector<std::string>* j) : journal(j) {}
  std::vector<std::string>* journal;
  std::function<void()> onUpdate;
  void Start() override { journal->push_back(node()->name + ":start"); }
  void Update(float) override {
    journal->push_back(node()->name + ":update");
    // The hook runs after the update entry is written, so whatever it causes appears later in the
    // journal.
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { journal->push_back(node()->name + ":destroy"); }
};

// Tag derives from CopyableComponent and Plain does not, which is what decides whether Instantiate
// carries them over.
struct Tag : CopyableComponent<Tag> {
  int value = 0;
};
struct Plain : Component {};

// Counts the node itself, so a leaf gives 1.
int SubtreeSize(const Node* n) {
  int s = 1;
  for (int i = 0; i < n->childCount(); ++i) s += SubtreeSize(n->child(i));
  return s;
}

TEST_F(NodeTest, LooksUpChildrenByNameByPathAndInOrder) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  Node* b2 = Node::Create("b", a);
  Node* d = Node::Create("d", b2);

  struct Case {
    const char* path;
    Node* want;
  };
  // The path b/d gives null although the second b has a child d: each step takes the first child
  // of that name and does not go back to try another. An empty path finds nothing, not the node
  // itself.
  for (const Case& k : {Case{"b", b}, Case{"b/c", c}, Case{"b/d", nullptr}, Case{"b/c/x", nullptr},
                        Case{"x", nullptr}, Case{"", nullptr}}) {
    EXPECT_EQ(a->Find(k.path), k.want) << k.path;
  }
  EXPECT_EQ(a->FindDeep("d"), d);
  EXPECT_EQ(a->FindDeep("c"), c);
  EXPECT_EQ(Scenes::Active().FindRoot("a"), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(c->scene(), &Scenes::Active());

  // Children keep their order; moving one changes which of two equal names is found first.
  EXPECT_EQ(a->child(0), b);
  EXPECT_EQ(b2->siblingIndex(), 1);
  b2->SetSiblingIndex(0);
  EXPECT_EQ(a->child(0), b2);
  EXPECT_EQ(a->FindChild("b"), b2);
  b2->SetAsLastSibling();
  EXPECT_EQ(a->FindChild("b"), b);
}

TEST_F(NodeTest, ActiveInHierarchyNeedsEveryAncestorActive) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  a->SetActive(false);
  // activeSelf is the node's own switch and does not change when an ancestor is switched off.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  b->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(a->activeInHierarchy());
}

TEST_F(NodeTest, InstantiateCopiesTheSubtreeAndOnlyCopyableComponents) {
  Node* tpl = Node::Create("tpl");
  tpl->localPosition = {1, 2, 3};
  tpl->SetLocalEulerAngles({0, 90, 0});
  tpl->localScale = {2, 2, 2};
  tpl->AddComponent<Tag>()->value = 7;
  tpl->AddComponent<Plain>();
  Node* kid = Node::Create("kid", tpl);
  kid->SetActive(false);
  Node* host = Node::Create("host");

  Node* copy = tpl->Instantiate(host);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tpl);
  EXPECT_EQ(copy->parent(), host);
  EXPECT_EQ(copy->name, "tpl");
  EXPECT_EQ(copy->localPosition, tpl->localPosition);
  EXPECT_EQ(copy->localScale, tpl->localScale);
  // A turn of 90 degrees about y takes the forward direction from +z to +x, so x = 1 shows the
  // rotation was copied.
  EXPECT_NEAR(copy->forward().x, 1, 1e-5);
  ASSERT_NE(copy->GetComponent<Tag>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Tag>()->value, 7);
  // The copied component must point to its new node, not to the template's.
  EXPECT_EQ(copy->GetComponent<Tag>()->node(), copy);
  EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
  Node* kidCopy = copy->FindChild("kid");
  ASSERT_NE(kidCopy, nullptr);
  EXPECT_NE(kidCopy, kid);
  // The child's own inactive state is copied too.
  EXPECT_FALSE(kidCopy->activeSelf());

  // Changing the copy leaves the template alone.
  copy->GetComponent<Tag>()->value = 1;
  EXPECT_EQ(tpl->GetComponent<Tag>()->value, 7);
}

TEST_F(NodeTest, InstantiateIntoItsOwnSubtreeCopiesTheOriginalOnce) {
  Node* a = Node::Create("a");
  Node::Create("b", Node::Create("x", a));
  ASSERT_EQ(SubtreeSize(a), 3);
  // The copy lands inside the tree being copied. If the walk also visited nodes it had just added,
  // it would copy its own output; the three original nodes must give three, making six in all.
  Node* copy = a->Instantiate(a);
  EXPECT_EQ(SubtreeSize(copy), 3);
  EXPECT_EQ(SubtreeSize(a), 6);
  // The first copy is a later child of a, so this path still leads to the original b. The second
  // copy then takes all six nodes, the first copy included.
  Node* deep = a->Find("x/b");
  Node* copy2 = a->Instantiate(deep);
  EXPECT_EQ(copy2->parent(), deep);
  EXPECT_EQ(SubtreeSize(copy2), 6);
}

TEST_F(NodeTest, DestroyDetachesAtOnceAndReleasesAtTheEndOfTheFrame) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b", a);
  Node* c = Node::Create("c", b);
  b->AddComponent<Probe>(&j);
  c->AddComponent<Probe>(&j);
  NodeRef rb(b), rc(c);
  // Taken before the destroy, so the two nodes released later show up as live - 2.
  size_t live = Node::LiveCount();

  b->Destroy();
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rc);
  EXPECT_EQ(a->FindChild("b"), nullptr);
  EXPECT_EQ(a->childCount(), 0);
  EXPECT_TRUE(b->destroyed());
  EXPECT_TRUE(c->destroyed());
  EXPECT_FALSE(c->activeInHierarchy());
  // OnDestroy runs inside the Destroy call, parent before child, and not when the memory goes.
  EXPECT_EQ(j, (std::vector<std::string>{"b:destroy", "c:destroy"}));
  // The memory is still there until the frame ends.
  EXPECT_EQ(b->name, "b");
  // One entry stands for the whole subtree, although two nodes are released with it.
  EXPECT_EQ(Node::PendingDestroyCount(), 1u);
  EXPECT_EQ(Node::LiveCount(), live);

  b->Destroy();  // a second call does nothing
  EXPECT_EQ(j.size(), 2u);

  Frames(1);
  EXPECT_EQ(Node::PendingDestroyCount(), 0u);
  EXPECT_EQ(Node::LiveCount(), live - 2);
}

TEST_F(NodeTest, NothingCanBeHungUnderADestroyedNode) {
  Node* gone = Node::Create("gone");
  Node* other = Node::Create("other");
  gone->Destroy();
  // Create still returns a usable pointer here, but the node counts as destroyed from the start,
  // so its weak reference is empty.
  Node* late = Node::Create("late", gone);
  EXPECT_FALSE(NodeRef(late));
  EXPECT_EQ(gone->FindChild("late"), late);  // still in the dead subtree, released with it
  // An existing node is treated differently from a new one: the move is refused and the node stays
  // a living root.
  other->SetParent(gone);
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_TRUE(NodeRef(other));
  Node* tpl = Node::Create("tpl");
  EXPECT_FALSE(NodeRef(tpl->Instantiate(gone)));
  Frames(1);
  EXPECT_TRUE(NodeRef(other));
}

TEST_F(NodeTest, BehavioursStartOnceThenUpdateWhileActive) {
  Node* a = Node::Create("a");
  auto* p = a->AddComponent<Probe>(&j);
  EXPECT_FALSE(p->started());
  Frames(2);
  // Start and the first Update fall in the same frame, and Start does not come again in the
  // second.
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:update", "a:update"}));

  j.clear();
  // Two frames with the node off and one with only the behaviour disabled must leave the journal
  // empty: both switches have to be on for an update.
  a->SetActive(false);
  Frames(2);
  p->enabled = false;
  a->SetActive(true);
  Frames(1);
  EXPECT_TRUE(j.empty());
  p->enabled = true;
  Frames(1);
  // Switching back on resumes updates without a second Start.
  EXPECT_EQ(j, (std::vector<std::string>{"a:update"}));

  // Start waits until the node is active in the hierarchy.
  j.clear();
  Node* parent = Node::Create("p");
  parent->SetActive(false);
  Node* k = Node::Create("k", parent);
  k->AddComponent<Probe>(&j);
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"a:update"}));
  parent->SetActive(true);
  j.clear();
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"a:update", "k:start", "k:update"}));
}

TEST_F(NodeTest, ChangesDuringTheBehaviourPassTakeEffectSafely) {
  Node* first = Node::Create("first");
  Node* second = Node::Create("second");
  auto* p1 = first->AddComponent<Probe>(&j);
  second->AddComponent<Probe>(&j);
  Frames(1);
  j.clear();
  // The first destroys the second and adds a third behaviour: the second is skipped at once, the
  // new one starts on the next frame.
  Node* third = nullptr;
  // The hook belongs to the behaviour added first, so the second has not yet had its turn in this
  // frame when it is destroyed.
  p1->onUpdate = [&] {
    second->Destroy();
    third = Node::Create("third");
    third->AddComponent<Probe>(&j);
    p1->onUpdate = nullptr;
  };
  Frames(1);
  // No second:update follows, and third is absent although its behaviour was added during the
  // pass.
  EXPECT_EQ(j, (std::vector<std::string>{"first:update", "second:destroy"}));
  j.clear();
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"first:update", "third:start", "third:update"}));
}

// Start and Update would normally run in one frame, so this shows whether activity is checked
// again between them.
struct SwitchOffInStart : Behaviour {
  int updates = 0;
  void Start() override { node()->SetActive(false); }
  void Update(float) override { ++updates; }
};

TEST_F(NodeTest, StartThatSwitchesOffItsNodeSkipsTheUpdate) {
  auto* b = Node::Create("a")->AddComponent<SwitchOffInStart>();
  Frames(2);
  // Start did run and counts as done, even though no update follows.
  EXPECT_TRUE(b->started());
  EXPECT_EQ(b->updates, 0);
}

TEST_F(NodeTest, GetOrAddComponentAddsOnlyOnce) {
  Node* a = Node::Create("a");
  EXPECT_EQ(a->GetComponent<Tag>(), nullptr);
  Tag* t = a->GetOrAddComponent<Tag>();
  EXPECT_EQ(a->GetOrAddComponent<Tag>(), t);
  EXPECT_EQ(a->components().size(), 1u);
  EXPECT_EQ(t->node(), a);
  std::vector<Tag*> all;
  Node::Create("b", a)->AddComponent<Tag>();
  a->GetComponentsInChildren(all);
  // The search includes the node it is called on: one Tag on a and one on its child b.
  EXPECT_EQ(all.size(), 2u);
}

}  // namespace
}  // namespace unpark
