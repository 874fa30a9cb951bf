/*
 * Plays one clip at a time on the subtree of the component's node. PlayAnim chooses the clip and
 * Advance moves its time; both then write the pose through ApplyPose, which looks up the track
 * nodes when the binding is out of date. `active_` points into the set that `clips_` shares, so it
 * stays valid as long as that set is held and unchanged.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

namespace unpark {

const AnimationClip* Animator::clip(std::string_view name) const {
  if (!clips_) return nullptr;
  auto it = clips_->find(name);
  return it == clips_->end() ? nullptr : &it->second;
}

bool Animator::HasClip(std::string_view name) const { return clip(name) != nullptr; }

bool Animator::PlayAnim(std::string_view name, float speed, bool fromStart) {
  const AnimationClip* c = clip(name);
  if (!c) return false;
  speed_ = speed;
  // The same clip carries on, keeping its time and its pending completion callback. A finished one
  // is not set playing again, so it cannot complete a second time.
  if (c == active_ && !fromStart) {
    if (!finished_) SetPlaying(true);
    ApplyPose();
    return true;
  }
  active_ = c;
  current_ = c->name;
  // Forces ApplyPose to bind again: another clip may have the same number of tracks but other
  // paths, which the size check there would not notice.
  boundTo_ = NodeRef();
  time_ = speed < 0 ? c->length : 0;
  SetPlaying(true);
  finished_ = false;
  onComplete_ = nullptr;
  completeOwner_ = NodeRef();
  hasOwner_ = false;
  ApplyPose();
  return true;
}

void Animator::Stop() {
  SetPlaying(false);
  onComplete_ = nullptr;
}

void Animator::OnComplete(std::function<void()> fn, NodeRef owner) {
  onComplete_ = std::move(fn);
  completeOwner_ = owner;
  // Remembered apart from the ref, because a missing owner and a destroyed one both test false
  // later, and just the second must suppress the callback.
  hasOwner_ = owner.handle().index != 0;
}

float Animator::normalizedTime() const {
  if (!active_) return 0;
  if (active_->length <= 0) return finished_ ? 1.0f : 0.0f;
  return time_ / active_->length;
}

void Animator::Bind() {
  bound_.clear();
  boundTo_ = NodeRef(node());
  if (!active_ || !node()) return;
  // Tracks of one node sit next to each other: look a path up once for the run of them.
  const std::string* lastPath = nullptr;
  NodeRef last;
  for (const auto& t : active_->tracks) {
    if (!lastPath || *lastPath != t.path) {
      last = t.path.empty() ? node() : node()->Find(t.path);
      lastPath = &t.path;
    }
    // One entry per track, even when the path finds no node, so that `bound_` and the tracks share
    // their indices.
    bound_.push_back(last);
  }
}

void Animator::ApplyPose() {
  if (!active_ || !node()) return;
  if (!(boundTo_ == NodeRef(node())) || bound_.size() != active_->tracks.size()) Bind();
  const SlotTable<Node>& handles = Node::Handles();
  const size_t count = active_->tracks.size();
  // Every node is looked up before any is written: the lookups do not depend on each other, so
  // their cache misses overlap instead of each waiting behind the previous track's work. Writing a
  // track changes no handle.
  constexpr size_t kBatch = 16;
  Node* nodes[kBatch];
  for (size_t first = 0; first < count; first += kBatch) {
    const size_t last = std::min(count, first + kBatch);
    for (size_t i = first; i < last; ++i) nodes[i - first] = Node::FromHandle(handles, bound_[i].handle());
    for (size_t i = first; i < last; ++i) ApplyTrack(active_->tracks[i], nodes[i - first]);
  }
}

void Animator::ApplyTrack(const AnimationTrack& t, Node* n) const {
  if (!n) return;
  switch (t.prop) {
    case TrackProp::Position: n->localPosition = t.SampleVec(time_); break;
    case TrackProp::Rotation: n->SetLocalEulerAngles(t.SampleVec(time_)); break;
    case TrackProp::Scale: n->localScale = t.SampleVec(time_); break;
    case TrackProp::Active: n->SetActive(t.SampleActive(time_)); break;
  }
}

void Animator::Advance(float dt) {
  if (!active_ || !playing_) return;
  float len = active_->length;
  time_ += dt * speed_;
  bool done = false;
  if (active_->loop) {
    if (len > 0) {
      time_ = std::fmod(time_, len);
      // fmod keeps the sign: in a 1 s loop, stepping back 0.3 from 0.1 gives -0.2, which wraps to
      // 0.8.
      if (time_ < 0) time_ += len;
    } else {
      time_ = 0;
    }
  } else if (speed_ > 0 && time_ >= len) {
    time_ = len;
    done = true;
  } else if (speed_ < 0 && time_ <= 0) {
    time_ = 0;
    done = true;
  }
  // Before the completion check, so that the callback finds the final pose already applied.
  ApplyPose();
  if (!done) return;
  SetPlaying(false);
  finished_ = true;
  // Taken out of the member before it runs, so a callback may register the next one or destroy
  // this animator without destroying the function being executed.
  auto fn = std::move(onComplete_);
  onComplete_ = nullptr;
  bool ownerGone = hasOwner_ && !completeOwner_;
  bool selfGone = !node() || node()->destroyed();
  // Last: the callback may destroy this node or start another clip.
  if (fn && !ownerGone && !selfGone) fn();
}

void Animator::SetPlaying(bool on) {
  playing_ = on;
  if (restWhenIdle_) SetResting(!on);
}

void Animator::RestWhenIdle() {
  restWhenIdle_ = true;
  // Brings the resting state in line at once; later changes go through SetPlaying.
  SetResting(!playing_);
}

void Animator::OnDestroy() { onComplete_ = nullptr; }

// The copy shares the clip set, so `active_` is valid there too. Bindings are left out, since the
// tracks must resolve under the copy's own node, and so is the completion callback.
std::unique_ptr<Component> Animator::Clone() const {
  auto a = std::make_unique<Animator>(clips_);
  a->active_ = active_;
  a->current_ = current_;
  a->time_ = time_;
  a->speed_ = speed_;
  a->playing_ = playing_;
  a->finished_ = finished_;
  if (restWhenIdle_) a->RestWhenIdle();
  return a;
}

}  // namespace unpark
