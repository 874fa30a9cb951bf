// The World: it steps its own systems in the written order, its slots belong to it alone and go
// after its nodes, newest first, and a Scope makes it current only for as long as it lives.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Timer.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

using Journal = std::vector<std::string>;

struct Stepper : Behaviour {
  explicit Stepper(Journal* j) : journal(j) {}
  Journal* journal;
  void Update(float) override { journal->push_back("behaviour"); }
};

using WorldFrame = test::WorldTest;

TEST_F(WorldFrame, EverySystemStepsInItsPlace) {
  Journal j;
  Node* n = Node::Create("n");
  n->AddComponent<Stepper>(&j);
  n->AddComponent<Timer>()->AddTime([&] { j.push_back("timer"); }, 0.001f, true, "t");
  // Ten seconds is far longer than the single frame run below, so the tween is still in progress
  // then, while the timer's 0.001 s is already up.
  Tween::To([&](float) { j.push_back("tween"); }, 0, 1, 10);
  World::Current().mainQueue().Push([&] { j.push_back("queued"); });
  PhysicsWorld& physics = PhysicsWorld::Get();
  // Both hooks read the same step counter, but in different phases: 0 at Tweens and 1 at Physics
  // shows that one physics step ran between them.
  Engine::Get().AddPhaseHook(FramePhase::Tweens, [&](float) {
    j.push_back("physics steps " + std::to_string(physics.stepCount()));
  });
  Engine::Get().AddPhaseHook(FramePhase::Physics, [&](float) {
    j.push_back("physics steps " + std::to_string(physics.stepCount()));
  });
  // Drops whatever the set-up itself wrote, so the journal holds exactly one frame.
  j.clear();
  Frames(1);
  EXPECT_EQ(j, (Journal{"behaviour", "queued", "timer", "tween", "physics steps 0", "physics steps 1"}));
}

struct Older {
  Journal* j = nullptr;
  ~Older() { j->push_back("older slot"); }
};
struct Newer {
  Journal* j = nullptr;
  ~Newer() { j->push_back("newer slot"); }
};
// Looks the slots up with Find, not Get, because Get would make a missing slot and hide that it
// had gone.
struct Watcher : Component {
  explicit Watcher(Journal* j) : journal(j) {}
  Journal* journal;
  ~Watcher() override {
    journal->push_back(World::Current().Find<Older>() && World::Current().Find<Newer>() ? "node, slots there"
                                                                                      : "node, a slot gone");
  }
};

TEST(WorldSlots, NodesGoFirstThenTheSlotsNewestFirst) {
  Journal j;
  {
    // The scope is declared after the world and so ends first; the Watcher's look-up still has to
    // resolve to w while w takes down its nodes. The journal lives outside the block because all
    // three destructors write to it.
    World w;
    World::Scope s(w);
    w.Get<Older>().j = &j;
    w.Get<Newer>().j = &j;
    Node::Create("n")->AddComponent<Watcher>(&j);
  }
  EXPECT_EQ(j, (Journal{"node, slots there", "newer slot", "older slot"}));
}

struct Counter {
  int n = 0;
};

TEST(WorldSlots, EachWorldHasItsOwnSlotsMadeOnFirstUse) {
  World a, b;
  EXPECT_EQ(a.Find<Counter>(), nullptr);
  a.Get<Counter>().n = 7;
  EXPECT_EQ(&a.Get<Counter>(), a.Find<Counter>());
  EXPECT_EQ(b.Find<Counter>(), nullptr);
  EXPECT_EQ(b.Get<Counter>().n, 0);
  EXPECT_EQ(a.Get<Counter>().n, 7);
}

TEST(WorldScope, NestsAndRestoresAndStaysOnItsThread) {
  World* outer = World::TryCurrent();
  World w;
  {
    World::Scope s(w);
    EXPECT_EQ(&World::Current(), &w);
    // Starts as &w so that the null check below proves the thread wrote it: the current world is
    // kept per thread, and a new thread has none.
    World* onOtherThread = &w;
    std::thread([&] { onOtherThread = World::TryCurrent(); }).join();
    EXPECT_EQ(onOtherThread, nullptr);
  }
  EXPECT_EQ(World::TryCurrent(), outer);
}

}  // namespace
}  // namespace unpark
