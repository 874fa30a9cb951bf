/*
 * Plays tweens and sequences on test nodes, one simulated frame at a time, and checks where values
 * land, when callbacks run and what remains active. Creating a tween puts it in the current
 * world's active set, but the values checked here change only as Frame, Frames or Run moves time
 * on. An end value is mostly compared exactly, a point on the way with a tolerance. Callbacks
 * write to locals by reference, so those locals must outlive the frames that play the tween.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/tween/Tween.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class TweenTest : public test::WorldTest {
 protected:
  // Made anew in SetUp and left at the origin, which the halfway positions in the tests count on.
  Node* n = nullptr;
  void SetUp() override {
    WorldTest::SetUp();
    n = Node::Create("n");
  }
  // Frames of `dt` seconds.
  void Run(int frames, float dt) {
    // Frames() steps by 1/60 s; a chosen step such as 0.05 puts the checked times on whole frames,
    // so 0.25 s is exactly five calls.
    for (int i = 0; i < frames; ++i) Frame(dt);
  }
};

TEST_F(TweenTest, EndValuesAreExactAndOnCompleteRunsOnce) {
  int done = 0;
  float value = 0;
  Node* child = Node::Create("child", n);
  // The shifted parent makes world and local places differ: to stand at world x 0.1 the child must
  // end at local x -4.9.
  n->localPosition = {5, 0, 0};
  Tween::Move(child, {0.1f, 0.7f, -0.3f}, 0.3f).SetEase(Ease::OutBack).OnComplete([&] { ++done; });
  Tween::Scale(child, 1.3f, 0.3f).SetEase(Ease::InOutSine);
  Tween::LocalRotate(child, {0, 0, -25}, 0.3f);
  Tween::To([&](float v) { value = v; }, 0.1f, 0.3f, 0.3f).SetEase(Ease::OutElastic);
  EXPECT_EQ(Tweens::ActiveCount(), 4);
  // 17/60 s is about 0.283, one frame short of the 0.3 s that all four tweens last.
  Frames(17);
  EXPECT_EQ(done, 0);
  Frames(1);  // 18 frames of 1/60 s
  EXPECT_EQ(done, 1);
  // Exact once the world matrix is taken out: the local value is set directly at the end.
  EXPECT_NEAR(child->position().x, 0.1f, 1e-6f);
  EXPECT_NEAR(child->position().y, 0.7f, 1e-6f);
  EXPECT_EQ(child->localScale, (Vec3{1.3f, 1.3f, 1.3f}));
  Quat q = Quat::Euler({0, 0, -25});
  EXPECT_EQ(child->localRotation.x, q.x);
  EXPECT_EQ(child->localRotation.w, q.w);
  EXPECT_EQ(value, 0.3f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // Frames after the end show that a finished tween is gone and does not call back again.
  Frames(10);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LocalMoveAndFloatLandExactly) {
  // Starts at a value outside the tween's range ends, so a setter that was never called would
  // show.
  float v = -1;
  Tween::LocalMove(n, {0.1f, 0.2f, 0.3f}, 0.25f);
  Tween::To([&](float x) { v = x; }, 0.7f, 0.1f, 0.25f).SetEase(Ease::InBack);
  Run(5, 0.05f);
  EXPECT_EQ(n->localPosition, (Vec3{0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(v, 0.1f);
}

// An In curve and its Out partner mirror each other, so their middles add up to 1: InBack
// -0.0876975 and OutBack 1.0876975. An InOut curve passes through 0.5.
TEST(EaseTable, ValuesAtStartMiddleAndEnd) {
  struct Row {
    Ease e;
    float mid;
  };
  const Row rows[] = {
      {Ease::Linear, 0.5f},          {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
      {Ease::InOutSine, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},       {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},      {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},       {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
      {Ease::InOutBounce, 0.5f},     {Ease::OutElastic, 1.015625f},
  };
  for (const Row& r : rows) {
    // Names the failing row by the enum's number, since the checks below do not print it.
    SCOPED_TRACE(static_cast<int>(r.e));
    EXPECT_EQ(EaseValue(r.e, 0), 0.0f);
    EXPECT_EQ(EaseValue(r.e, 1), 1.0f);
    EXPECT_NEAR(EaseValue(r.e, 0.5f), r.mid, 1e-5f);
  }
  // The back curves' overshoot is a parameter; 0 makes OutBack a plain cubic.
  EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0), 0.875f, 1e-6f);
  // OutBack at 0.5 is 0.875 + 0.125 s for overshoot s, so the table's 1.0876975 means a default of
  // 1.70158. At 0.7 the curve is 0.973 + 0.063 s: about 1.099 for 2.0 against 1.080 for the
  // default.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 2.0f), EaseValue(Ease::OutBack, 0.7f));
}

// The timeline: move and joined scale 0 to 0.1 s, pause to 0.3, "a" at 0.3, second move to 0.4,
// then "b". The inserted "early" sits at 0.05 and adds no length.
TEST_F(TweenTest, SequenceRunsItemsIntervalsAndCallbacksInOrder) {
  std::vector<std::string> log;
  std::vector<int> at;
  int frame = 0;
  // The returned callback outlives this call, so it keeps its own copy of the name; log, at and
  // frame are shared by reference.
  auto mark = [&](std::string s) { return [&, s] { log.push_back(s); at.push_back(frame); }; };
  Sequence s;
  s.Append(Tween::Move(n, {1, 0, 0}, 0.1f).SetEase(Ease::Linear))
      .Join(Tween::Scale(n, 2.0f, 0.1f))
      .AppendInterval(0.2f)
      .AppendCallback(mark("a"))
      .Append(Tween::Move(n, {1, 0, 1}, 0.1f).OnComplete(mark("move2")))
      .AppendCallback(mark("b"))
      .InsertCallback(0.05f, mark("early"))
      .OnComplete(mark("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.4f);
  EXPECT_EQ(Tweens::ActiveCount(), 1);  // the appended tweens play only through the sequence
  // The counter is declared outside the loop because the callbacks record it: "a" at 0.3 s falls
  // in frame 6, the end at 0.4 s in frame 8.
  for (frame = 1; frame <= 10; ++frame) {
    Frame(0.05f);
    if (frame == 1) {
      EXPECT_NEAR(n->position().x, 0.5f, 1e-5f);
    }
    if (frame == 2) {
      EXPECT_EQ(n->position(), (Vec3{1, 0, 0}));
      EXPECT_EQ(n->localScale, (Vec3{2, 2, 2}));
    }
    if (frame == 6) {
      EXPECT_EQ(n->position().z, 0.0f);  // the second move starts from where the first ended
    }
  }
  // Three marks share frame 8, so their order matters: the tween's own completion, then the
  // callback appended after it, then the sequence's.
  EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "move2", "b", "done"}));
  EXPECT_EQ(at, (std::vector<int>{1, 6, 8, 8, 8}));
  EXPECT_EQ(n->position(), (Vec3{1, 0, 1}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
  // Keeps each value the setter is given, so both the number of calls and the direction of each
  // play can be checked.
  std::vector<float> yoyo;
  float restart = 0;
  int yoyoDone = 0, restartDone = 0;
  Tween::To([&](float v) { yoyo.push_back(v); }, 0, 1, 0.1f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Yoyo)
      .OnComplete([&] { ++yoyoDone; });
  Tween::To([&](float v) { restart = v; }, 0, 1, 0.1f)
      .SetEase(Ease::Linear)
      .SetLoops(2)
      .OnComplete([&] { ++restartDone; });
  Run(5, 0.025f);  // 0.125 s: second loop of the restart, a quarter in
  EXPECT_NEAR(restart, 0.25f, 1e-4f);
  Run(3, 0.025f);  // 0.2 s
  // The last loop rests on its end value and does not wrap to the start of a third.
  EXPECT_EQ(restart, 1.0f);
  EXPECT_EQ(restartDone, 1);
  Run(4, 0.025f);  // 0.3 s: the yoyo's three plays are over, ending forwards
  // An assert, because the loop below reads twelve entries and must not run past a shorter vector.
  ASSERT_EQ(yoyo.size(), 12u);
  // Four frames to a play: up, back down, up again.
  const float expect[] = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1};
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(yoyo[i], expect[i], 1e-4f) << i;
  EXPECT_EQ(yoyo.back(), 1.0f);
  EXPECT_EQ(yoyoDone, 1);

  int foreverDone = 0;
  Tween forever = Tween::LocalRotate(n, {0, 360, 0}, 0.2f, RotateMode::FastBeyond360)
                      .SetRelative()
                      .SetEase(Ease::Linear)
                      .SetLoops(-1)
                      .OnComplete([&] { ++foreverDone; });
  // 10 s, or 50 turns of 0.2 s.
  Frames(600);
  EXPECT_TRUE(forever.IsActive());
  // A negative total stands for a length without end.
  EXPECT_LT(forever.TotalDuration(), 0);
  forever.Kill(true);  // completes at the end of its current loop
  EXPECT_EQ(foreverDone, 1);
  EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, RestartingSequenceJumpsBackToItsStart) {
  // A finger that slides to the end, waits and starts again from the start point, for ever.
  Sequence s;
  s.Append(Tween::Move(n, {1, 0, 0}, 0.1f).SetEase(Ease::Linear)).AppendInterval(0.1f).SetLoops(-1);
  // 0.15 s lies in the pause, where the node keeps the slide's end position.
  Run(3, 0.05f);
  EXPECT_EQ(n->position().x, 1.0f);
  Run(2, 0.05f);  // 0.25 s: halfway through the second slide
  EXPECT_NEAR(n->position().x, 0.5f, 1e-5f);
  // Another 10 s is 50 more loops of 0.2 s.
  Run(200, 0.05f);
  EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, ASequenceFollowsTimingChangedWhileItPlays) {
  // Each change comes after the sequence has played (and so measured itself) for a while.
  struct Case {
    const char* what;
    std::function<void(Sequence&)> change;
    float length;
  };
  const Case cases[] = {
      {"nothing changed", [](Sequence&) {}, 0.4f},
      {"an interval appended", [](Sequence& s) { s.AppendInterval(0.2f); }, 0.6f},
      {"everything pushed later", [](Sequence& s) { s.PrependInterval(0.05f); }, 0.45f},
      {"a nested sequence appended", [](Sequence& s) { s.Append(Sequence().AppendInterval(0.3f)); }, 0.7f},
  };
  for (const Case& k : cases) {
    int done = 0;
    Sequence s;
    // The setter does nothing because only the timing counts: 0.1 s of tween and 0.3 s of pause
    // give the base length 0.4.
    s.Append(Tween::To([](float) {}, 0, 1, 0.1f)).AppendInterval(0.3f).OnComplete([&] { ++done; });
    Run(2, 0.05f);
    k.change(s);
    EXPECT_FLOAT_EQ(s.Duration(), k.length) << k.what;
    EXPECT_FLOAT_EQ(s.TotalDuration(), k.length) << k.what;
    // Two frames have already run. The limit of 100 ends the loop if completion never comes.
    int frames = 2;
    while (done == 0 && frames < 100) {
      Frame(0.05f);
      ++frames;
    }
    // Rounded, since a float quotient such as 0.45 / 0.05 may fall just under 9 and would be cut
    // to 8.
    EXPECT_EQ(frames, static_cast<int>(std::lround(k.length / 0.05f))) << k.what;
    EXPECT_EQ(done, 1) << k.what;
  }
  // Grown by its own callback as it plays.
  int done = 0;
  Sequence s;
  // The callback fires in the first frame and stretches the length from 0.1 to 0.3 s, so four
  // frames are too few and six are enough.
  s.AppendInterval(0.1f).InsertCallback(0.05f, [&] { s.AppendInterval(0.2f); }).OnComplete([&] { ++done; });
  Run(4, 0.05f);
  EXPECT_EQ(done, 0);
  Run(2, 0.05f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillByTargetByIdAndAll) {
  Node* other = Node::Create("other");
  float v = 0;
  int completed = 0;
  Tween::Move(n, {1, 0, 0}, 1);
  Sequence s;  // linked to n through its first node tween
  s.Append(Tween::Scale(n, 2.0f, 1)).AppendCallback([&] { ++completed; });
  Tween::Move(other, {0, 0, 5}, 1).SetId("wobble").OnComplete([&] { ++completed; });
  Tween::To([&](float x) { v = x; }, 0, 1, 1).SetId("wobble").SetLink(other);
  Tween::To([&](float x) { v = x; }, 0, 1, 1);
  // Three tweens on their own, the sequence, and the float tween without id or link; the scale
  // inside the sequence is not counted.
  EXPECT_EQ(Tweens::ActiveCount(), 5);
  Frames(2);
  // The move and the sequence. Killed without completion, the sequence does not run its callback,
  // so completed is still 0 here.
  EXPECT_EQ(Tweens::Kill(n), 2);
  EXPECT_EQ(Tweens::KillById("wobble", /*complete=*/true), 2);
  EXPECT_EQ(other->position(), (Vec3{0, 0, 5}));  // killed with completion: at its end value
  EXPECT_EQ(completed, 1);
  // Only the float tween with neither id nor link is left.
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  Vec3 p = n->position();
  Frames(60);
  EXPECT_EQ(n->position(), p);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
  Node* a = Node::Create("a");
  int calls = 0;
  Tween::Move(n, {3, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
  // A float tween has no node of its own, so the link ties it to n. Its delay of 0.1 s outlasts
  // the three frames before n goes, so even the setter must not have run.
  Tween::To([&](float) { ++calls; }, 0, 1, 0.5f).SetLink(n).SetDelay(0.1f);
  Sequence s;
  s.Append(Tween::Move(n, {1, 0, 0}, 0.2f)).AppendCallback([&] { ++calls; });
  // A sequence whose own callback destroys its node half-way: the later move never touches it.
  Sequence t;
  t.Append(Tween::Move(a, {1, 0, 0}, 0.1f)).AppendCallback([&] { a->Destroy(); }).Append(Tween::Move(a, {2, 0, 0}, 0.1f))
      .OnComplete([&] { ++calls; });
  // 0.05 s: everything has started its clock, nothing has finished.
  Frames(3);
  n->Destroy();
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // A tween created for a node that is already gone does nothing either.
  EXPECT_FALSE(Tween::Move(nullptr, {1, 1, 1}, 1).IsActive());
}

TEST_F(TweenTest, AnotherWorldNeitherSeesNorRunsThisWorldsTweens) {
  int calls = 0;
  Tween::To([&](float) { ++calls; }, 0, 1, 1);
  {
    World other;
    // Makes the other world current until the block ends. Declared after the world, it is undone
    // before that world is destroyed.
    World::Scope s(other);
    Node* m = Node::Create("m");
    Tween::Move(m, {1, 0, 0}, 0.1f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // 0.1 s in the other world finishes its tween while the fixture's setter stays uncalled.
    Frames(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m->position(), (Vec3{1, 0, 0}));
  }
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  Frames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PathsMoveAtConstantSpeedAndCanFaceAlongThePath) {
  // Legs of length 1 and 3: a quarter of the time reaches the corner.
  Tween::Path(n, {{1, 0, 0}, {1, 0, 3}}, 1.0f).SetEase(Ease::Linear).SetOrientToPath();
  Run(5, 0.05f);
  EXPECT_NEAR(n->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(n->position().z, 0.0f, 1e-5f);
  // At 0.5 s the node has gone 2 of 4 units: 1 to the corner and 1 up the second leg.
  Run(5, 0.05f);
  EXPECT_NEAR(n->position().z, 1.0f, 1e-5f);
  EXPECT_NEAR(n->forward().z, 1.0f, 1e-5f);  // heading 0 on the second leg
  Run(10, 0.05f);
  EXPECT_EQ(n->position(), (Vec3{1, 0, 3}));

  Node* b = Node::Create("b");
  // A curve from the origin to (4, 0, 0), pulled towards (2, 0, 4). It sets off along (2, 0, 4),
  // so forward z starts near 0.89.
  Tween::Path(b, {{2, 0, 4}, {4, 0, 0}}, 1.0f, PathType::Quadratic).SetEase(Ease::Linear).SetOrientToPath();
  std::vector<float> steps;
  Vec3 prev = b->position();
  for (int i = 0; i < 20; ++i) {
    Frame(0.05f);
    steps.push_back(Vec3::Distance(prev, b->position()));
    prev = b->position();
    if (i == 0) {
      EXPECT_GT(b->forward().z, 0.5f);  // heading up the curve's first stretch
    }
  }
  EXPECT_EQ(b->position(), (Vec3{4, 0, 0}));
  auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
  // Even steps of the curve's parameter would not pass: its speed is about 8.9 at the ends and 4
  // in the middle. The steps must be even in distance.
  EXPECT_LT(*hi / *lo, 1.01f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScaleAndDelayReadsTheStartLate) {
  Node* u = Node::Create("u");
  Tween::Move(n, {1, 0, 0}, 0.1f);
  Tween::Move(u, {1, 0, 0}, 0.1f).SetUnscaled();
  Time::SetTimeScale(0);
  // About 0.17 s of real time, enough to finish the unscaled tween while the scaled one stands
  // still.
  Frames(10);
  EXPECT_EQ(n->position().x, 0.0f);
  EXPECT_EQ(u->position().x, 1.0f);
  // Time has to run again for the delayed tween below, which is scaled.
  Time::SetTimeScale(1);

  Node* d = Node::Create("d");
  Tween::Move(d, {0, 0, 1}, 0.1f).SetRelative().SetDelay(0.1f).SetEase(Ease::Linear);
  Run(1, 0.05f);
  d->localPosition = {5, 0, 0};  // moved during the delay: the tween starts from here
  // 0.15 s in all: the delay took 0.1, so the tween is halfway. Being relative, it adds 1 to the z
  // it finds when the delay ends.
  Run(2, 0.05f);
  EXPECT_NEAR(d->position().z, 0.5f, 1e-5f);
  Run(1, 0.05f);
  EXPECT_EQ(d->position(), (Vec3{5, 0, 1}));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthFadesAndEndsWhereItBegan) {
  n->localPosition = {10, 20, 3};
  bool done = false;
  Tween::ShakePosition(n, 2, 5, 10, 90, true).OnComplete([&] { done = true; });
  float firstHalf = 0, lastTenth = 0;
  // 120 frames cover the 2 s; done ends the loop early so that no frame is measured after the
  // shake.
  for (int i = 0; i < 120 && !done; ++i) {
    Frame(1.0f / 60);
    Vec3 d = n->localPosition - Vec3{10, 20, 3};
    // The shake moves x and y only, so z is compared exactly.
    EXPECT_EQ(d.z, 0);
    EXPECT_LE(d.Length(), 5.001f);
    if (i < 60) firstHalf = std::max(firstHalf, d.Length());
    // The last 12 frames, 0.2 s, set against the peak of the first second.
    if (i >= 108) lastTenth = std::max(lastTenth, d.Length());
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(n->localPosition, (Vec3{10, 20, 3}));
  EXPECT_GT(firstHalf, 2.5f);  // it does shake
  EXPECT_LT(lastTenth, firstHalf * 0.5f);  // and dies down

  // Killed midway and completed, it lands on the start too.
  Tween t = Tween::ShakePosition(n, 1, 8, 6, 90, false);
  Frame(0.3f);
  // Shows that the node was off its start, so the check after Complete proves a real return.
  EXPECT_NE(n->localPosition, (Vec3{10, 20, 3}));
  t.Complete();
  EXPECT_EQ(n->localPosition, (Vec3{10, 20, 3}));
}

}  // namespace
}  // namespace unpark
