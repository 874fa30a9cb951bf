/*
 * Drives the timer functions of UIBase through simulated frames and pins down when callbacks run.
 * AddTime, AddTimeOnce and AddTimePr put entries into a Timer component on the owner node, or on
 * the UIBase instance when the owner argument is left out, and the frame's update advances them by
 * its length. The tests schedule entries, run frames of chosen lengths and compare what was
 * recorded. Together they fix the rules for order, carried time, duplicate names, changes made
 * from inside a callback and the death of an owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "framework/Timer.h"
#include "framework/UIBase.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

// Frames of exactly representable lengths, longer than the engine's usual cut, so sums stay exact.
class TimerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The longest frame used below is 2.5; with a lower limit it would be shortened and the
    // carried time would come out differently.
    Engine::Get().maxDelta = 10;
  }
  // What ran, in the order it ran; the callbacks made by Rec append to it.
  std::vector<std::string> fired;
  // The callback keeps its own copy of the text, as it runs long after the argument is gone, but
  // only a pointer to the fixture, which must therefore outlive the timers.
  std::function<void()> Rec(const std::string& what) {
    return [this, what] { fired.push_back(what); };
  }
};

TEST_F(TimerTest, DuplicateNamesAreRefusedOnlyWhereAsked) {
  struct Case {
    const char* what;
    // Returns the new timer's id, or 0 when it was refused. Both nodes are passed so that a step
    // can pick its owner.
    std::function<int32_t(Node* a, Node* b)> first, second;
    bool secondAccepted;
  };
  // Captures the bare pointer, which is fine for string literals because they last as long as the
  // program.
  auto add = [](const char* name) {
    return [name](Node* owner, Node*) { return UIBase::AddTime([] {}, 1, owner, name); };
  };
  // AddTime refuses a name that its owner already uses, the empty one included, even if a one-shot
  // holds it. AddTimeOnce makes no such check, bRepeat switches it off, and another owner's names
  // don't matter.
  Case cases[] = {
      {"same name twice", add("a"), add("a"), false},
      {"empty name twice", add(""), add(""), false},
      {"other name", add("a"), add("b"), true},
      {"same name, other owner", add("a"), [](Node*, Node* b) { return UIBase::AddTime([] {}, 1, b, "a"); }, true},
      {"after a pending one-shot of the empty name", [](Node* a, Node*) { return UIBase::AddTimeOnce([] {}, 1, a); },
       add(""), false},
      {"one-shot after a repeating timer", add(""),
       [](Node* a, Node*) { return UIBase::AddTimeOnce([] {}, 1, a); }, true},
      {"bRepeat lets the name repeat", [](Node* a, Node*) { return UIBase::AddTime([] {}, 1, a, "SetProgress", true); },
       [](Node* a, Node*) { return UIBase::AddTime([] {}, 1, a, "SetProgress", true); }, true},
  };
  for (auto& k : cases) {
    // New nodes for each case, so no name is taken by an earlier one.
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    int32_t id1 = k.first(a, b);
    ASSERT_GT(id1, 0) << k.what;
    int32_t id2 = k.second(a, b);
    if (k.secondAccepted) {
      // Compared with id1 and not with a fixed number, since the ids run on from case to case.
      EXPECT_EQ(id2, id1 + 1) << k.what;
    } else {
      EXPECT_EQ(id2, 0) << k.what;
      // A refusal uses up no id.
      EXPECT_EQ(UIBase::AddTime([] {}, 1, a, std::string("fresh") + k.what), id1 + 1) << k.what;
    }
  }
}

TEST_F(TimerTest, ARefusedDuplicateLeavesTheRunningTimerAlone) {
  Node* a = Node::Create("a");
  UIBase::AddTime(Rec("first"), 0.5f, a, "t");
  Frame(0.25f);
  // The refused call must change neither the elapsed time nor the interval: 0.25 + 0.25 reaches
  // the 0.5 of the first timer, and only that one fires.
  EXPECT_EQ(UIBase::AddTime(Rec("second"), 0.1f, a, "t"), 0);
  Frame(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
}

TEST_F(TimerTest, NoOwnerOrADestroyedOwnerSchedulesNothing) {
  Node* dead = Node::Create("dead");
  dead->Destroy();
  // Taken before a frame runs, while the destroyed node can still be referred to; after the frames
  // below only this reference may be used.
  NodeRef deadRef(dead);
  int calls = 0;
  // A null owner passed outright is refused, while leaving the argument out means the UIBase
  // instance. With time 0 an accepted timer would fire inside the call, so the counter would catch
  // that too.
  EXPECT_EQ(UIBase::AddTime([&] { ++calls; }, 0, nullptr), 0);
  EXPECT_EQ(UIBase::AddTime([&] { ++calls; }, 0, dead), 0);
  EXPECT_EQ(UIBase::AddTimeOnce([&] { ++calls; }, 0, dead), 0);
  EXPECT_EQ(UIBase::AddTimeOnce([&] { ++calls; }, 0, deadRef), 0);
  EXPECT_EQ(UIBase::AddTimePr([&](float) { ++calls; }, 1, dead), 0);
  // A progress time of 0 normally reports 1 at once, but not for a destroyed owner.
  EXPECT_EQ(UIBase::AddTimePr([&](float) { ++calls; }, 0, dead), 0);
  Frames(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(UIBase::Existing(), nullptr);  // nothing fell back to the UIBase instance
  // Deleting on an owner without timers, or on nothing, is harmless.
  UIBase::DelTime(Node::Create("plain"), "x");
  UIBase::DelTime(nullptr, 1);
  UIBase::DelTimeAll(deadRef);  // the raw pointer is freed by now; the weak one is safe
}

TEST_F(TimerTest, IdsStartAtOneAndRiseAcrossOwners) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  EXPECT_EQ(UIBase::AddTime([] {}, 1, a, "x"), 1);
  EXPECT_EQ(UIBase::AddTime([] {}, 1, b, "x"), 2);
  EXPECT_EQ(UIBase::AddTimeOnce([] {}, 1, a), 3);
  // This drops timer 2, yet the next id is 4, so an id kept by a caller can't come to mean a newer
  // timer.
  b->Destroy();
  Frames(1);
  EXPECT_EQ(UIBase::AddTime([] {}, 1, Node::Create("c"), "x"), 4);  // never reused
}

TEST_F(TimerTest, TimeZeroFiresAtOnceAndAgainOnTheNextFrame) {
  Node* a = Node::Create("a");
  int once = 0, repeat = 0;
  // Time 0 runs the callback inside the call and still leaves an entry behind, so even a one-shot
  // runs twice: now and on the next frame.
  UIBase::AddTimeOnce([&] { ++once; }, 0, a);
  EXPECT_EQ(once, 1);  // inside the call
  UIBase::AddTime([&] { ++repeat; }, 0, a, "every frame");
  EXPECT_EQ(repeat, 1);
  Frames(1);
  EXPECT_EQ(once, 2);
  EXPECT_EQ(a->GetComponent<Timer>()->Count(), 1u);  // the one-shot is gone
  Frames(3);
  EXPECT_EQ(once, 2);
  // One call at once and one in each of the four frames.
  EXPECT_EQ(repeat, 5);
}

TEST_F(TimerTest, OvershootIsCarriedAndARepeatingTimerFiresAtMostOncePerFrame) {
  Node* a = Node::Create("a");
  int fires = 0;
  // Firing takes one interval off the elapsed time instead of clearing it, so a long frame is made
  // up for in the frames after it, one call each.
  UIBase::AddTime([&] { ++fires; }, 1.0f, a);
  struct Step {
    float dt;
    int firesAfter;
  };
  // 2.5 leaves 1.5 carried; 1.75 leaves 0.75; 1.0 leaves 0; then three quarters more to go.
  for (const Step& s : {Step{2.5f, 1}, Step{0.25f, 2}, Step{0.25f, 3}, Step{0.25f, 3}, Step{0.25f, 3},
                        Step{0.25f, 3}, Step{0.25f, 4}}) {
    Frame(s.dt);
    EXPECT_EQ(fires, s.firesAfter) << "after a frame of " << s.dt;
  }
}

TEST_F(TimerTest, CallbacksOfOneFrameRunInCreationOrder) {
  Node* a = Node::Create("a");
  UIBase::AddTime(Rec("1"), 0.5f, a, "1");
  UIBase::AddTimeOnce(Rec("2"), 0.25f, a);
  UIBase::AddTime(Rec("3"), 0.125f, a, "3");
  // The intervals run against the creation order, so sorting by due time would give 3, 2, 1. The
  // last timer has had four of its periods by now and still fires once.
  Frame(0.5f);
  EXPECT_EQ(fired, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(TimerTest, DeletionInsideACallbackTakesEffectFromTheNextFrame) {
  Node* a = Node::Create("a");
  // Created before the victim, so both deletions are done when the frame reaches the victim's
  // entry.
  UIBase::AddTime(
      [&] {
        fired.push_back("killer");
        UIBase::DelTime(a, "victim");
        UIBase::DelTime(a, "killer");
      },
      0.25f, a, "killer");
  UIBase::AddTime(Rec("victim"), 0.25f, a, "victim");
  Frame(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"killer", "victim"}));  // deleted, still fires this frame
  Frame(0.25f);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_EQ(a->GetComponent<Timer>()->Count(), 0u);
}

TEST_F(TimerTest, ADeletionInsideACallbackIsSeenAtOnceByEveryQuery) {
  // The entry is only marked while callbacks run; nothing may tell the difference.
  struct Case {
    const char* what;
    std::function<void(Node* a, int32_t victimId)> del;
    size_t countAfter;  // of the killer, the victim and a repeating bystander
    bool victimNameFree;
  };
  // The running one-shot still counts as an entry. Deleting the victim thus leaves 2, killer and
  // bystander; deleting the repeating ones leaves 1, the killer; deleting all leaves 0.
  const Case cases[] = {
      {"by name", [](Node* a, int32_t) { UIBase::DelTime(a, "victim"); }, 2, true},
      {"by id", [](Node* a, int32_t id) { UIBase::DelTime(a, id); }, 2, true},
      {"all", [](Node* a, int32_t) { UIBase::DelTimeAll(a); }, 0, true},
      {"every repeating one", [](Node* a, int32_t) { a->GetComponent<Timer>()->DelTimeNotOnceAll(); }, 1, true},
      {"nothing", [](Node*, int32_t) {}, 3, false},
  };
  for (const Case& k : cases) {
    fired.clear();
    Node* a = Node::Create("a");
    // Captured by reference below, because the id is known only after the killer has been added,
    // and the killer must come first to run first.
    int32_t victim = 0;
    size_t count = 0;
    bool nameTaken = true, readded = false;
    UIBase::AddTimeOnce(
        [&] {
          fired.push_back("killer");
          k.del(a, victim);
          count = a->GetComponent<Timer>()->Count();
          nameTaken = a->GetComponent<Timer>()->IsBeTime("victim");
          // Succeeds only if the marked entry no longer blocks its name; in the last case the
          // victim is alive and the add is refused.
          readded = UIBase::AddTime(Rec("new victim"), 0.25f, a, "victim") != 0;
        },
        0.25f, a, "killer");
    victim = UIBase::AddTime(Rec("victim"), 0.25f, a, "victim");
    UIBase::AddTime(Rec("bystander"), 0.25f, a, "bystander");
    Frame(0.25f);
    EXPECT_EQ(count, k.countAfter) << k.what;
    EXPECT_EQ(nameTaken, !k.victimNameFree) << k.what;
    EXPECT_EQ(readded, k.victimNameFree) << k.what;
    // Whatever was deleted still runs in this frame; what was added waits for the next.
    EXPECT_EQ(fired, (std::vector<std::string>{"killer", "victim", "bystander"})) << k.what;
    // Entries left on this node would otherwise fire in the next case's frame and record into the
    // same list.
    a->Destroy();
  }
}

TEST_F(TimerTest, ATimerUpdatedFromItsOwnCallbackAdvancesWhatIsLeft) {
  Node* a = Node::Create("a");
  bool nested = false;
  UIBase::AddTime(
      [&] {
        fired.push_back("outer");
        // The nested update makes this very entry due again, so without the flag the callback
        // would keep calling itself.
        if (nested) return;
        nested = true;
        UIBase::DelTime(a, "deleted");
        // "later" gets 0.25 here and another 0.25 when the outer update goes on, so it reaches its
        // 0.5 within a single frame of 0.25.
        a->GetComponent<Timer>()->UpdateTime(0.25f);
      },
      0.25f, a, "outer");
  UIBase::AddTime(Rec("deleted"), 0.25f, a, "deleted");
  UIBase::AddTime(Rec("later"), 0.5f, a, "later");
  Frame(0.25f);
  // Inside, the entries left are the outer one (fires again) and "later" (0.25 of 0.5). Then the
  // frame carries on with the entries it started with, the deleted one included.
  EXPECT_EQ(fired, (std::vector<std::string>{"outer", "outer", "deleted", "later"}));
  EXPECT_EQ(a->GetComponent<Timer>()->Count(), 2u);
}

TEST_F(TimerTest, DeletingByNameRemovesOnlyTheEarliestAndByIdOnlyThatOne) {
  Node* a = Node::Create("a");
  // The four can share a name because AddTimeOnce accepts duplicates.
  UIBase::AddTimeOnce(Rec("first"), 0.25f, a, "n");
  UIBase::AddTimeOnce(Rec("second"), 0.25f, a, "n");
  int32_t third = UIBase::AddTimeOnce(Rec("third"), 0.25f, a, "n");
  UIBase::AddTimeOnce(Rec("fourth"), 0.25f, a, "n");
  // Takes "first". The deletion by id that follows takes "third", although "second" is by then the
  // earliest of that name.
  UIBase::DelTime(a, "n");
  UIBase::DelTime(a, third);
  Frame(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"second", "fourth"}));
  UIBase::AddTime(Rec("r"), 0.25f, a, "r");
  UIBase::AddTimeOnce(Rec("o"), 0.25f, a);
  // Clears repeating and one-shot entries alike, so the next frame adds nothing to the two calls
  // recorded so far.
  UIBase::DelTimeAll(a);
  Frame(0.25f);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, ATimerAddedByACallbackIsNotAdvancedInThatFrame) {
  Node* a = Node::Create("a");
  Node* b = Node::Create("b");
  UIBase::AddTimeOnce(
      [&] {
        fired.push_back("adder");
        // At 0.125 it would be due in this very frame of 0.25 if new entries were advanced along
        // with the old ones.
        UIBase::AddTimeOnce(Rec("same owner"), 0.125f, a);
        UIBase::AddTimeOnce(Rec("new owner"), 0.125f, b);
        // Runs inside the call, hence its place in the first frame's list, and once more in the
        // next frame.
        UIBase::AddTimeOnce(Rec("time zero"), 0, a);
      },
      0.25f, a);
  Frame(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"adder", "time zero"}));
  Frame(0.25f);
  // The creation order holds within one owner only: "time zero" was added after "new owner", yet
  // it comes first because all entries of a run before those of b.
  EXPECT_EQ(fired, (std::vector<std::string>{"adder", "time zero", "same owner", "time zero", "new owner"}));
}

TEST_F(TimerTest, ADestroyedOwnerTakesItsTimersAlong) {
  struct Case {
    const char* what;
    bool destroyedByOwnCallback;
  };
  for (const Case& k : {Case{"destroyed from outside", false}, Case{"destroyed by its own callback", true}}) {
    fired.clear();
    Node* a = Node::Create("a");
    if (k.destroyedByOwnCallback) {
      UIBase::AddTimeOnce([&] { fired.push_back("destroyer"); a->Destroy(); }, 0.25f, a);
    } else {
      a->Destroy();
    }
    // In the first case this is refused and nothing ever fires. In the second it is accepted, and
    // the destroyer, created earlier and due in the same frame, has to silence it.
    UIBase::AddTimeOnce(Rec("later of the same owner"), 0.25f, a);  // refused once a is gone
    Frame(0.25f);
    // A second frame shows that the call was dropped and not just late.
    Frame(0.25f);
    std::vector<std::string> want;
    if (k.destroyedByOwnCallback) want.push_back("destroyer");
    EXPECT_EQ(fired, want) << k.what;
  }
  // Scheduled while alive, then the owner's own earlier callback destroys it in the same frame.
  fired.clear();
  Node* b = Node::Create("b");
  UIBase::AddTimeOnce([&] { fired.push_back("destroyer"); b->Destroy(); }, 0.25f, b);
  UIBase::AddTimeOnce(Rec("same frame, later"), 0.25f, b);
  Frame(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"destroyer"}));
}

TEST_F(TimerTest, AnOwnerDestroyedByAnotherOwnersCallbackDoesNotFire) {
  Node* killer = Node::Create("killer");
  Node* victim = Node::Create("victim");
  // Both timers are due in the same frame and the killer's runs first, so the victim's owner dies
  // when its own entry is already due.
  UIBase::AddTimeOnce([&] { fired.push_back("killer"); victim->Destroy(); }, 0.25f, killer);
  UIBase::AddTimeOnce(Rec("victim"), 0.25f, victim);
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_EQ(fired, (std::vector<std::string>{"killer"}));
}

TEST_F(TimerTest, TimersPauseWhileTheirOwnerIsInactiveAndKeepTheirTime) {
  Node* parent = Node::Create("parent");
  Node* a = Node::Create("a", parent);
  int fires = 0;
  UIBase::AddTime([&] { ++fires; }, 0.5f, a);
  Frame(0.25f);
  // Switching off the parent is enough to pause the owner's timers. The 0.25 gained so far is
  // kept, the five frames add nothing, and one more frame afterwards completes the 0.5.
  parent->SetActive(false);
  for (int i = 0; i < 5; ++i) Frame(0.25f);
  EXPECT_EQ(fires, 0);
  parent->SetActive(true);
  Frame(0.25f);
  EXPECT_EQ(fires, 1);
}

TEST_F(TimerTest, TimersRunAfterTheBehavioursAndBeforeTweens) {
  std::vector<std::string> order;
  Node* a = Node::Create("a");
  struct B : Behaviour {
    std::vector<std::string>* o;
    void Update(float) override { o->push_back("behaviour"); }
  };
  // The pointer has no initial value, so it must be set before a frame runs and Update writes
  // through it.
  a->AddComponent<B>()->o = &order;
  // Far shorter than the frame of 0.25, so it is due in the one frame that is run.
  UIBase::AddTime([&] { order.push_back("timer"); }, 0.01f, a);
  Engine::Get().AddPhaseHook(FramePhase::Tweens, [&](float) { order.push_back("tweens"); });
  Frame(0.25f);
  EXPECT_EQ(order, (std::vector<std::string>{"behaviour", "timer", "tweens"}));
}

TEST_F(TimerTest, ProgressTimerReportsFractionsAndEndsOnExactlyOne) {
  struct Case {
    float time, dt;
  };
  // An exact fit of four steps, two lengths that don't divide the time, and a frame longer than
  // the whole time, where 0 is followed directly by 1.
  for (const Case& k : {Case{0.5f, 0.125f}, Case{0.5f, 1.0f / 60.0f}, Case{0.1f, 0.03f}, Case{0.2f, 1.0f}}) {
    Node* a = Node::Create("a");
    Frame(k.dt);  // the step adds the current frame's delta, as a caller inside a frame sees it
    std::vector<float> got;
    UIBase::AddTimePr([&](float v) { got.push_back(v); }, k.time, a, "pr");
    ASSERT_EQ(got, std::vector<float>{0.0f});
    // More than any case needs: the slowest takes about 30 frames of 1/60 to cover 0.5. The
    // surplus would expose calls after the end.
    for (int i = 0; i < 200; ++i) Frame(k.dt);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.back(), 1.0f) << k.time << "/" << k.dt;
    for (size_t i = 1; i < got.size(); ++i) {
      EXPECT_LE(got[i - 1], got[i]);
      EXPECT_LE(got[i], 1.0f);
    }
    // A sum that overshoots is cut to 1, and the entry then removes itself, so the end value is
    // neither exceeded nor repeated.
    EXPECT_EQ(std::count(got.begin(), got.end(), 1.0f), 1);
    EXPECT_EQ(a->GetComponent<Timer>()->Count(), 0u);
    a->Destroy();
  }
  // The exact sequence for one case: 0 at once, then a quarter more each frame.
  Node* b = Node::Create("b");
  Frame(0.125f);
  std::vector<float> got;
  UIBase::AddTimePr([&](float v) { got.push_back(v); }, 0.5f, b);
  // Each frame adds 0.125 / 0.5 = 0.25, so the end comes with the fourth; the last two frames must
  // add nothing.
  for (int i = 0; i < 6; ++i) Frame(0.125f);
  EXPECT_EQ(got, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
}

TEST_F(TimerTest, ProgressTimerEdgeCases) {
  std::vector<float> got;
  auto rec = [&](float v) { got.push_back(v); };
  // With a time of 0 or less there is nothing to wait for: 1 is reported inside the call and the
  // id is 0. A null owner gets this call too, unlike a destroyed one.
  EXPECT_EQ(UIBase::AddTimePr(rec, 0, Node::Create("a")), 0);
  EXPECT_EQ(UIBase::AddTimePr(rec, -1, nullptr), 0);
  EXPECT_EQ(got, (std::vector<float>{1, 1}));
  EXPECT_EQ(UIBase::Existing(), nullptr);  // nothing was scheduled, not even on the default owner

  struct Case {
    const char* what;
    std::function<void(Node*)> stop;
  };
  for (const Case& k : {Case{"owner destroyed", [](Node* n) { n->Destroy(); }},
                        Case{"owner's timers deleted", [](Node* n) { UIBase::DelTimeAll(n); }},
                        Case{"deleted by name", [](Node* n) { UIBase::DelTime(n, "bar"); }}}) {
    got.clear();
    Node* n = Node::Create("n");
    UIBase::AddTimePr(rec, 1.0f, n, "bar");
    Frame(0.25f);
    k.stop(n);
    Frames(10);
    // The two values are the 0 from the call itself and the 0.25 from the one frame before the
    // stop.
    EXPECT_EQ(got.size(), 2u) << k.what;
    EXPECT_LT(got.back(), 1.0f) << k.what;  // no final call
  }

  // Without an owner it lives on the UIBase instance and is deleted through it.
  got.clear();
  int32_t id = UIBase::AddTimePr(rec, 1.0f);
  ASSERT_GT(id, 0);
  ASSERT_NE(UIBase::Existing(), nullptr);
  UIBase::DelTime(nullptr, id);  // deletion does not default the owner
  Frame(0.25f);
  EXPECT_EQ(got.size(), 2u);
  // Only now is the entry gone; had it stayed, the next frame would have reported 0.5 as a third
  // value.
  UIBase::DelTime(UIBase::Ins(), id);
  Frame(0.25f);
  EXPECT_EQ(got.size(), 2u);
}

}  // namespace
}  // namespace unpark
