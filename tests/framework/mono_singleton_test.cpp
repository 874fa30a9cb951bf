/*
 * Exercises how a MonoSingleton finds, creates and keeps its instance, with a small probe
 * component as the subject. Ins() either adopts an active node that carries the type's name or
 * makes a node of its own in the persistent scene, while Existing() only looks and yields null
 * when there is no instance. That choice decides the lifetime: a created instance outlives a scene
 * load, an adopted one goes with its scene. The fixture registers two empty scenes so that a test
 * can cause such a switch.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "framework/MonoSingleton.h"
#include "framework/Timer.h"
#include "framework/UIBase.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class ProbeManager : public MonoSingleton<ProbeManager> {
 public:
  // Ins() names a new node by this text and also searches for nodes under it, so the node names
  // used in the tests must match it.
  static constexpr const char* kTypeName = "ProbeManager";
  // Starts at 0, which tells a surviving instance (5 is kept) from a recreated one (9 is back to
  // 0).
  int value = 0;
};

class MonoSingletonTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Scenes::Register("a", [](Scene&) {});
    Scenes::Register("b", [](Scene&) {});
    Scenes::Load("a");
  }
};

TEST_F(MonoSingletonTest, CreatedOnFirstUseAndKeptAcrossSceneSwitches) {
  EXPECT_EQ(ProbeManager::Existing(), nullptr);
  ProbeManager* p = ProbeManager::Ins();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ProbeManager::Ins(), p);
  EXPECT_EQ(p->node()->name, "ProbeManager");
  EXPECT_EQ(p->node()->scene(), &Scenes::Persistent());
  p->value = 5;
  Scenes::Load("b");
  Frames(1);
  EXPECT_EQ(ProbeManager::Ins(), p);
  EXPECT_EQ(ProbeManager::Ins()->value, 5);
  EXPECT_EQ(p->TypeName(), "ProbeManager");
}

TEST_F(MonoSingletonTest, FoundByNameAmongActiveNodesAndNotKeptThen) {
  Node* off = Node::Create("ProbeManager");
  off->SetActive(false);
  Node* holder = Node::Create("holder");
  Node* named = Node::Create("ProbeManager", holder);
  ProbeManager* p = ProbeManager::Ins();
  EXPECT_EQ(p->node(), named);  // the inactive one is passed over; the component is added
  EXPECT_EQ(named->GetComponent<ProbeManager>(), p);
  EXPECT_EQ(named->scene(), &Scenes::Active());

  // A found object belongs to its scene and goes with it; the next use makes a kept one.
  Scenes::Load("b");
  EXPECT_EQ(ProbeManager::Existing(), nullptr);
  ProbeManager* fresh = ProbeManager::Ins();
  EXPECT_NE(fresh->node()->handle(), named->handle());
  EXPECT_EQ(fresh->node()->scene(), &Scenes::Persistent());
}

TEST_F(MonoSingletonTest, RecreatedAfterItsNodeIsDestroyed) {
  ProbeManager* p = ProbeManager::Ins();
  p->value = 9;
  // Copied before Destroy(), because the old node can't be asked afterwards and a new one might
  // get the same address.
  Handle old = p->node()->handle();
  p->node()->Destroy();
  EXPECT_EQ(ProbeManager::Existing(), nullptr);
  ProbeManager* q = ProbeManager::Ins();
  EXPECT_NE(q->node()->handle(), old);
  EXPECT_EQ(q->value, 0);
  // Whatever clean-up follows the destroyed node during the frame must not take the new instance
  // with it.
  Frames(1);
  EXPECT_EQ(ProbeManager::Ins(), q);
}

TEST_F(MonoSingletonTest, UIBaseIsOneOfThem) {
  UIBase* ui = UIBase::Ins();
  EXPECT_EQ(ui->node()->name, "UIBase");
  EXPECT_EQ(UIBase::Ins(), ui);
  // The no-owner timers live on it.
  UIBase::AddTimeOnce([] {}, 1);
  ASSERT_NE(ui->node()->GetComponent<Timer>(), nullptr);
  EXPECT_EQ(ui->node()->GetComponent<Timer>()->Count(), 1u);
}

}  // namespace
}  // namespace unpark
