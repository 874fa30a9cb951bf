#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

using FrameTest = test::WorldTest;

struct Recorder : Behaviour {
  explicit Recorder(std::vector<std::string>* j) : journal(j) {}
  std::vector<std::string>* journal;
  void Update(float) override { journal->push_back("behaviour"); }
};

TEST_F(FrameTest, PhasesRunInTheirFixedOrder) {
  std::vector<std::string> j;
  Engine& e = Engine::Get();
  // Registered out of order on purpose: the phase decides, not the registration.
  e.AddPhaseHook(FramePhase::Render, [&](float) {
    j.push_back("render:pending=" + std::to_string(Node::PendingDestroyCount()));
  });
  e.AddPhaseHook(FramePhase::Physics, [&](float) { j.push_back("physics"); });
  e.AddPhaseHook(FramePhase::Tweens, [&](float) { j.push_back("tweens"); });
  e.AddPhaseHook(FramePhase::Timers, [&](float) { j.push_back("timers"); });
  e.AddPhaseHook(FramePhase::Destroy, [&](float) {
    j.push_back("destroy:pending=" + std::to_string(Node::PendingDestroyCount()));
  });
  e.AddPhaseHook(FramePhase::Behaviours, [&](float) { j.push_back("after-behaviours"); });
  e.AddPhaseHook(FramePhase::Input, [&](float) { j.push_back("input"); });
  Input::AddListener(0, [&](const PointerEvent&) {
    j.push_back("pointer");
    return true;
  });
  Node::Create("r")->AddComponent<Recorder>(&j);
  Node* doomed = Node::Create("doomed");
  backend.Down({1, 1});
  doomed->Destroy();
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"pointer", "input", "behaviour", "after-behaviours", "timers", "tweens",
                                         "physics", "destroy:pending=1", "render:pending=0"}));
}

TEST_F(FrameTest, HooksCanBeRemovedAndRunInRegistrationOrderWithinAPhase) {
  std::vector<int> got;
  Engine& e = Engine::Get();
  int h1 = e.AddPhaseHook(FramePhase::Tweens, [&](float) { got.push_back(1); });
  e.AddPhaseHook(FramePhase::Tweens, [&](float) { got.push_back(2); });
  Frames(1);
  e.RemovePhaseHook(h1);
  Frames(1);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 2}));
}

TEST_F(FrameTest, FrameClockKeepsScaledAndUnscaledTimeAndCountsFrames) {
  Engine::Get().maxDelta = 1;
  int64_t start = Time::frameCount();
  Frame(0.25f);
  EXPECT_EQ(Time::frameCount(), start + 1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  Time::SetTimeScale(0.5f);
  float seen = -1;
  Engine::Get().AddPhaseHook(FramePhase::Behaviours, [&](float dt) { seen = dt; });
  Frame(0.5f);
  EXPECT_FLOAT_EQ(seen, 0.25f);  // hooks get the scaled delta
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
  EXPECT_DOUBLE_EQ(Time::Frame().time, 0.5);
  EXPECT_DOUBLE_EQ(Time::Frame().unscaledTime, 0.75);
  EXPECT_EQ(Time::frameCount(), start + 2);
}

TEST_F(FrameTest, FrameDeltaIsClampedToMaxDeltaAndNeverNegative) {
  struct Case {
    float in, want;
  };
  for (const Case& k : {Case{0.01f, 0.01f}, Case{0.05f, 0.05f}, Case{3.0f, 0.05f}, Case{-1.0f, 0.0f}}) {
    Frame(k.in);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), k.want) << k.in;
  }
}

TEST_F(FrameTest, HeadlessBackEndStepsFixedAndRunsUntilAConditionOrTheLimit) {
  HeadlessBackend fresh;
  EXPECT_FLOAT_EQ(fresh.step, 1.0f / 60.0f);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  Screen::Rect safe = Screen::safeArea();
  EXPECT_EQ(safe.w, 720);
  EXPECT_EQ(safe.h, 1280);

  Engine& e = Engine::Get();
  int64_t start = Time::frameCount();
  EXPECT_EQ(e.RunUntil([&] { return Time::frameCount() - start >= 5; }, 100), 5);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
  EXPECT_EQ(e.RunUntil([] { return false; }, 7), 7);
  EXPECT_EQ(e.RunUntil(nullptr, 3), 3);
  EXPECT_TRUE(e.Step());
  e.RequestQuit();
  EXPECT_FALSE(e.Step());
  EXPECT_EQ(e.RunUntil(nullptr, 3), 0);
}

TEST_F(FrameTest, ScreenSizeAndSafeAreaCanBeFaked) {
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::safeArea().h, 1920);
  Screen::SetSafeArea({0, 80, 1080, 1760});
  Screen::SetSize(1080, 2400);
  EXPECT_EQ(Screen::safeArea().y, 80);  // an explicit safe area is kept
  EXPECT_EQ(Screen::safeArea().h, 1760);
}

TEST_F(FrameTest, InjectedPointerEventsArriveNextFrameHighestPriorityFirst) {
  std::vector<std::string> got;
  bool uiTakes = true;
  Input::AddListener(0, [&](const PointerEvent& e) {
    got.push_back("board@" + std::to_string(int(e.position.x)));
    return true;
  });
  int ui = Input::AddListener(10, [&](const PointerEvent&) {
    got.push_back("ui");
    return uiTakes;
  });
  backend.Down({5, 6});
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(Input::pointerDown());
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"ui"}));
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), (Vec2{5, 6}));

  got.clear();
  uiTakes = false;
  backend.Move({7, 8});
  backend.Up({9, 9});
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"ui", "board@7", "ui", "board@9"}));
  EXPECT_FALSE(Input::pointerDown());

  // A blocking filter keeps every listener from hearing events, but the pointer state still moves.
  got.clear();
  Input::RemoveListener(ui);
  Input::SetFilter([] { return true; });
  backend.Down({3, 3});
  Frames(1);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(Input::pointerDown());
  Input::SetFilter(nullptr);
  backend.Up({4, 4});
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"board@4"}));
}

TEST_F(FrameTest, OneInjectableWallClock) {
  auto fixed = std::make_shared<FixedClock>(1700000000000, 480);
  Clock::SetWall(fixed);
  EXPECT_EQ(Clock::NowMs(), 1700000000000);
  EXPECT_EQ(Clock::Wall().LocalOffsetMinutes(0), 480);
  fixed->Advance(1500);
  EXPECT_EQ(Clock::NowMs(), 1700000001500);
  Clock::SetWall(nullptr);
  EXPECT_GT(Clock::NowMs(), 1600000000000);  // the system clock again
}

}  // namespace
}  // namespace unpark

namespace unpark {
namespace {

struct Named : Behaviour {
  Named(std::vector<std::string>* j, std::string n) : journal(j), name(std::move(n)) {}
  Named(const Named&) = default;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<Named>(*this); }
  std::vector<std::string>* journal;
  std::string name;
  void Update(float) override { journal->push_back(name); }
};

// Runs one frame and gives the names the behaviours wrote, in order.
std::string JournalOfAFrame(std::vector<std::string>& journal) {
  journal.clear();
  Engine::Get().RunFrame(1.0f / 60);
  std::string s;
  for (const auto& n : journal) s += n + " ";
  return s;
}

// The behaviour pass skips subtrees that hold no behaviour; every edit of the tree must keep it
// finding each one, in tree order, after moves, copies, sibling swaps and destruction.
TEST_F(FrameTest, BehaviourPassFollowsEveryTreeEdit) {
  std::vector<std::string> j;
  auto frame = [&] { return JournalOfAFrame(j); };
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  Node* deep = Node::Create("deep", Node::Create("mid", a));
  deep->AddComponent<Named>(&j, "x");
  b->AddComponent<Named>(&j, "y");
  EXPECT_EQ(frame(), "x y ");

  deep->SetParent(b);  // moves out of a's subtree, after b's own behaviour
  EXPECT_EQ(a->behaviourCount(), 0);
  EXPECT_EQ(frame(), "y x ");

  Node* copy = b->Instantiate(a);  // both behaviours copied under a, which comes first
  EXPECT_EQ(a->behaviourCount(), 2);
  EXPECT_EQ(frame(), "y x y x ");

  b->SetSiblingIndex(0);
  EXPECT_EQ(frame(), "y x y x ");

  copy->Destroy();
  EXPECT_EQ(frame(), "y x ");
  EXPECT_EQ(a->behaviourCount(), 0);

  b->SetActive(false);
  EXPECT_EQ(frame(), "");
  b->SetActive(true);
  deep->Destroy();
  EXPECT_EQ(frame(), "y ");
  EXPECT_EQ(b->behaviourCount(), 1);
}

// A behaviour may rest: the pass leaves it out, and skips the children of a node only when that
// node holds every behaviour of its subtree. One woken during the pass joins the next one.
struct Sleeper : Named {
  using Named::Named;
  Sleeper* wake = nullptr;
  void Rest(bool r) { SetResting(r); }
  void Update(float dt) override {
    Named::Update(dt);
    if (wake) wake->Rest(false);
  }
};

TEST_F(FrameTest, RestingBehavioursAreLeftOutUntilWoken) {
  std::vector<std::string> j;
  auto frame = [&] { return JournalOfAFrame(j); };
  Node* a = Node::Create("a");
  auto* top = a->AddComponent<Sleeper>(&j, "top");
  auto* low = Node::Create("low", a)->AddComponent<Sleeper>(&j, "low");
  auto* late = Node::Create("late")->AddComponent<Sleeper>(&j, "late");
  EXPECT_EQ(frame(), "top low late ");
  low->Rest(true);
  late->Rest(true);
  EXPECT_EQ(a->behaviourCount(), 1);
  EXPECT_EQ(frame(), "top ");
  top->Rest(true);
  low->Rest(false);  // the child is found though its parent rests
  EXPECT_EQ(a->behaviourCount(), 1);
  EXPECT_EQ(frame(), "low ");
  low->wake = late;  // woken after the pass was listed: it runs from the next frame
  EXPECT_EQ(frame(), "low ");
  EXPECT_EQ(frame(), "low late ");
  top->Rest(false);
  low->node()->SetParent(nullptr);
  EXPECT_EQ(a->behaviourCount(), 1);
  EXPECT_EQ(frame(), "top late low ");
}

}  // namespace
}  // namespace unpark
