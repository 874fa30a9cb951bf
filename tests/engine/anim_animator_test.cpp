/*
 * Checks how animation clips are sampled and played on a node tree. Tracks are first sampled
 * alone, then a small model is written as JSON, instantiated through the model cache and driven by
 * its Animator. PlayAnim poses the nodes at once, and each frame after it moves the clip time on
 * by the frame's length times the speed. A completion callback is registered after PlayAnim and
 * belongs to that run of the clip, so the order of the two calls matters.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/model/ModelCache.h"
#include "tests/engine/model_asset_fixture.h"

namespace unpark::test {
namespace {

TEST(AnimationTrackTest, PositionIsLinearAndVisibilitySteps) {
  // Times outside the keys hold the nearest end key. Between keys the value is linear: t=1.25 is a
  // quarter of the way from (2,0,0) to (2,4,0), which gives y=1.
  AnimationTrack pos{"Bone", TrackProp::Position, {{0, {0, 0, 0}}, {1, {2, 0, 0}}, {2, {2, 4, 0}}}};
  const std::pair<float, Vec3> posCases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {2, 0, 0}},
                                             {1.25f, {2, 1, 0}}, {2, {2, 4, 0}}, {3, {2, 4, 0}}};
  for (auto [t, want] : posCases) {
    Vec3 got = pos.SampleVec(t);
    EXPECT_NEAR(got.x, want.x, 1e-5) << "t=" << t;
    EXPECT_NEAR(got.y, want.y, 1e-5) << "t=" << t;
  }
  // An active track never blends: a key's value holds until the next key's time, so 0.49 is still
  // on and 0.5 is off. Before the first key at 0.2 the first key's value applies.
  AnimationTrack vis{"", TrackProp::Active, {{0.2f, {1, 0, 0}}, {0.5f, {0, 0, 0}}, {1, {1, 0, 0}}}};
  const std::pair<float, bool> visCases[] = {{0, true}, {0.49f, true}, {0.5f, false}, {0.99f, false}, {1, true}, {5, true}};
  for (auto [t, want] : visCases) EXPECT_EQ(vis.SampleActive(t), want) << "t=" << t;
}

// A post whose "Bone" rises over 1 s in "green", and a once clip that hides the spray.
constexpr const char* kPost = R"({
  "name": "post",
  "children": [ { "name": "Bone", "pos": [9, 9, 9] }, { "name": "shuizhu_01", "active": false } ],
  "clips": {
    "red":   { "length": 1, "tracks": [ { "path": "Bone", "prop": "pos", "keys": [[0, 0, 0, 1], [1, 0, 0, -1]] } ] },
    "green": { "length": 1, "tracks": [ { "path": "Bone", "prop": "pos", "keys": [[0, 0, 0, -1], [1, 0, 0, 1]] } ] },
    "spin":  { "length": 1, "loop": true, "tracks": [ { "path": "", "prop": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]] } ] },
    "fence": { "length": 0.5, "tracks": [ { "path": "shuizhu_01", "prop": "active", "keys": [[0, 1], [0.4, 0]] } ] },
    "multi": { "length": 1, "tracks": [
      { "path": "Bone", "prop": "pos", "keys": [[0, 0, 0, 0], [1, 0, 0, 2]] },
      { "path": "Bone", "prop": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]] },
      { "path": "nowhere", "prop": "pos", "keys": [[0, 5, 5, 5]] },
      { "path": "", "prop": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2]] },
      { "path": "Bone", "prop": "rot", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]] } ] }
  }
})";

// Holds the instantiated model with its Animator and its "Bone" node. The pointers are raw, so
// they are no longer valid once a test destroys the model.
class AnimatorTest : public AssetWorldTest {
 protected:
  void SetUp() override {
    AssetWorldTest::SetUp();
    Write("model/post.json", kPost);
    post = ModelCache::Instantiate("model/post");
    ASSERT_NE(post, nullptr);
    anim = post->GetComponent<Animator>();
    bone = post->Find("Bone");
    Frames(1);  // the animator has started
  }
  float BoneZ() const { return bone->localPosition.z; }
  Node* post = nullptr;
  Node* bone = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PoseIsAppliedWhenPlayedAndAdvancesEachFrame) {
  ASSERT_TRUE(anim->PlayAnim("green"));
  EXPECT_NEAR(BoneZ(), -1.0f, 1e-6);  // readable in the same frame, before any update
  EXPECT_NEAR(bone->localPosition.x, 0.0f, 1e-6);
  Frame(0.025f);
  // Green goes from -1 to 1 in one second, so 0.025 s adds 0.05.
  EXPECT_NEAR(BoneZ(), -0.95f, 1e-5);
  EXPECT_NEAR(anim->normalizedTime(), 0.025f, 1e-5);
  // An unknown clip name returns false and leaves the current clip in place.
  EXPECT_FALSE(anim->PlayAnim("purple"));
  EXPECT_EQ(anim->current(), "green");
}

TEST_F(AnimatorTest, EveryTrackReachesItsOwnNode) {
  // Runs of tracks on one node, the root, a path that is not there, and a node met again later.
  ASSERT_TRUE(anim->PlayAnim("multi"));
  // Ten steps of 0.05 s reach the middle of the one-second clip, so each value is halfway between
  // its keys: z 1, bone scale 2, root scale 1.5, turn 45 degrees.
  for (int i = 0; i < 10; ++i) Frame(0.05f);
  EXPECT_NEAR(bone->localPosition.z, 1.0f, 1e-4);
  EXPECT_NEAR(bone->localScale.x, 2.0f, 1e-4);
  EXPECT_NEAR(post->localScale.y, 1.5f, 1e-4);
  EXPECT_NEAR(bone->localEulerAngles().y, 45.0f, 1e-3);
  EXPECT_EQ(post->localPosition, (Vec3{0, 0, 0}));  // the missing path is skipped, not the root
}

TEST_F(AnimatorTest, SpeedZeroFreezesOnTheFirstFrameAndTheSameClipThenCarriesOn) {
  anim->PlayAnim("green");
  Frames(10);
  // Speed 0 still switches the clip and applies its first pose, here red's z=1, and the clip still
  // counts as playing.
  anim->PlayAnim("red", 0);
  EXPECT_NEAR(BoneZ(), 1.0f, 1e-6);
  Frames(30);
  EXPECT_NEAR(BoneZ(), 1.0f, 1e-6);
  EXPECT_TRUE(anim->IsPlaying("red"));
  // Issued again with a speed, the same clip goes on from where it stood rather than restarting.
  anim->PlayAnim("red", 1);
  Frame(0.05f);
  anim->PlayAnim("red", 1);
  Frame(0.05f);
  // Two frames of 0.05 s give 0.1 s, and red falls by 2 a second, so z is 1 - 0.2 = 0.8. A restart
  // at the second call would show 0.05 s.
  EXPECT_NEAR(anim->time(), 0.1f, 1e-5);
  EXPECT_NEAR(BoneZ(), 0.8f, 1e-5);
  anim->PlayAnim("red", 1, /*fromStart=*/true);
  EXPECT_NEAR(BoneZ(), 1.0f, 1e-6);
}

TEST_F(AnimatorTest, OnceClipCompletesOnceAndStaysOnItsLastFrame) {
  int done = 0;
  anim->PlayAnim("fence");
  anim->OnComplete([&] { ++done; });
  EXPECT_TRUE(post->Find("shuizhu_01")->activeSelf());
  Frame(0.045f);
  Frames(8);  // 0.045 + 8/60 = 0.178 s
  // The key that hides the spray is at 0.4 s, so at 0.178 s it still shows. The 30 frames that
  // follow pass both that key and the clip's end at 0.5 s.
  EXPECT_TRUE(post->Find("shuizhu_01")->activeSelf());
  Frames(30);
  EXPECT_FALSE(post->Find("shuizhu_01")->activeSelf());
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(anim->IsPlaying());
  // Asking for the finished clip again (as a per-frame "open" does) keeps it finished.
  anim->PlayAnim("fence");
  Frames(5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(post->Find("shuizhu_01")->activeSelf());
  // A negative speed plays it backwards from the end.
  anim->PlayAnim("green", -2, true);
  EXPECT_NEAR(BoneZ(), 1.0f, 1e-6);
  // The first callback was used up when "fence" ended, so this run needs its own. At speed -2 the
  // one-second clip takes 30 frames, within the 40 run here.
  anim->OnComplete([&] { ++done; });
  Frames(40);
  EXPECT_NEAR(BoneZ(), -1.0f, 1e-6);
  EXPECT_EQ(done, 2);
}

TEST_F(AnimatorTest, LoopWrapsAndNeverCompletes) {
  int done = 0;
  anim->PlayAnim("spin");
  anim->OnComplete([&] { ++done; });
  Frame(0.05f);
  for (int i = 0; i < 25; ++i) Frame(0.05f);  // 1.3 s
  // 26 steps of 0.05 s make 1.3 s, which wraps to 0.3 of the clip: scale 1 + 2 * 0.3 = 1.6.
  EXPECT_NEAR(anim->normalizedTime(), 0.3f, 1e-4);
  EXPECT_NEAR(post->localScale.x, 1.6f, 1e-3);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, CompletionIsDroppedWhenTheModelOrTheOwnerGoesOrAnotherClipStarts) {
  int calls = 0;
  anim->PlayAnim("fence");
  anim->OnComplete([&] { ++calls; });
  Frames(5);
  // Five frames are about 0.08 s of a 0.5 s clip, so the model goes while the callback is still
  // pending.
  post->Destroy();
  Frames(60);
  EXPECT_EQ(calls, 0);

  Node* other = ModelCache::Instantiate("model/post");
  Node* owner = Node::Create("owner");
  Frames(1);
  auto* a2 = other->GetComponent<Animator>();
  a2->PlayAnim("fence");
  // The model lives on and its clip runs to the end. The callback is dropped because the owner it
  // was tied to is gone.
  a2->OnComplete([&] { ++calls; }, owner);
  owner->Destroy();
  Frames(60);
  EXPECT_EQ(calls, 0);

  a2->PlayAnim("green");
  a2->OnComplete([&] { ++calls; });
  a2->PlayAnim("red");
  // 90 frames are 1.5 s, longer than red, so this also shows that red's end doesn't fire the
  // callback left from green.
  Frames(90);
  EXPECT_EQ(calls, 0);
}

TEST_F(AnimatorTest, CallbackMayDestroyTheModel) {
  int calls = 0;
  // After the destroy the post pointer can't be used to ask whether the node is gone. The handle
  // can, as it resolves to null.
  Handle h = post->handle();
  anim->PlayAnim("fence");
  anim->OnComplete([&] {
    ++calls;
    // This destroys the node whose Animator is just then reporting the completion, so the Animator
    // must cope with its own removal during the call.
    post->Destroy();
  });
  Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Node::FromHandle(h), nullptr);
}

}  // namespace
}  // namespace unpark::test
