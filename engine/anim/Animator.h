#pragma once
// Plays a model's clips by name on the model's subtree. The pose is applied at once when a clip is
// played (so the caller can read an animated child, e.g. a post's "Bone", in the same frame) and
// again on every frame in the behaviours phase.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/anim/AnimationClip.h"

namespace unpark {

class Animator final : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const ClipSet> clips) : clips_(std::move(clips)) {}

  // Starts `name` at `speed` (1 = authored pace, 0 = frozen on the current frame, negative = plays
  // backwards from the end). When that clip is already the current one and `fromStart` is false,
  // playback carries on from where it is with the new speed (so issuing the same clip every frame
  // does not restart it, and a finished once-clip stays on its last frame); otherwise it starts
  // over (time 0, or the end for a negative speed). False, and nothing changes, for an unknown clip.
  bool PlayAnim(std::string_view name, float speed = 1.0f, bool fromStart = false);
  // Stops advancing; the pose stays as it is. Drops a pending completion callback.
  void Stop();
  void SetSpeed(float s) { speed_ = s; }
  float speed() const { return speed_; }

  // Runs once when the current playback of a once-clip reaches its end. Replaced by the next call;
  // dropped when another clip starts, on Stop, or when this node or `owner` (if given) is destroyed.
  void OnComplete(std::function<void()> fn, NodeRef owner = {});

  // True from PlayAnim until a once-clip ends or Stop (a frozen clip counts as playing).
  bool IsPlaying() const { return playing_; }
  // The current clip's name ("" before any), even after it ended.
  const std::string& current() const { return current_; }
  bool IsPlaying(std::string_view name) const { return playing_ && current_ == name; }
  bool HasClip(std::string_view name) const;
  // Seconds into the current clip, and that as a fraction of its length (0..1; a loop wraps).
  float time() const { return time_; }
  float normalizedTime() const;
  const AnimationClip* clip(std::string_view name) const;
  const std::shared_ptr<const ClipSet>& clips() const { return clips_; }

  // Advances by dt (scaled by speed) and applies the pose; the engine calls it through Update.
  void Advance(float dt);
  // Applies the current clip's pose at the current time.
  void ApplyPose();

  // From now on rests (leaves the frame's behaviour pass) while no clip is playing, and wakes when
  // one is played. For a fire-and-forget model, such as an effect, that nothing replays in the
  // middle of a frame's behaviours: a clip played then advances from the next frame.
  void RestWhenIdle();

  void Update(float dt) override { Advance(dt); }
  void OnDestroy() override;
  std::unique_ptr<Component> Clone() const override;
  std::string TypeName() const override { return "Animator"; }

 private:
  void Bind();
  void ApplyTrack(const AnimationTrack& t, Node* n) const;
  std::shared_ptr<const ClipSet> clips_;
  const AnimationClip* active_ = nullptr;
  std::string current_;
  std::vector<NodeRef> bound_;  // one per track of active_
  float time_ = 0;
  float speed_ = 1;
  bool playing_ = false;
  bool finished_ = false;
  NodeRef boundTo_;
  std::function<void()> onComplete_;
  NodeRef completeOwner_;
  bool hasOwner_ = false;
  bool restWhenIdle_ = false;
  void SetPlaying(bool on);
};

}  // namespace unpark
