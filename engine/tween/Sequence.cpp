/*
 * Plays a timeline of child tweens and provides the chained settings that tweens and sequences
 * share. Public handles hold only an id, which is looked up on each call, so calls on a finished
 * or killed one do nothing. The building methods move children into a SequenceCore, which owns
 * them sorted by start time. Evaluate then turns loop progress into a local time for each child.
 * Edits to timing must be followed by TimingChanged, because the loop length is cached.
 */
#include <algorithm>

#include "engine/tween/TweenCore.h"

namespace unpark {
namespace tween_detail {

// The end of the child that finishes last: children at 0 for 2 s and at 1.5 for 1 s give 2.5. A
// negative Total counts as no length. The result is reused until timingEdits changes.
double SequenceCore::OneLoop() const {
  if (oneLoopAt == timingEdits) return oneLoop;
  double end = 0;
  for (const auto& it : items) {
    double t = it.core->Total();
    end = std::max(end, it.start + std::max(t, 0.0));
  }
  oneLoop = end;
  oneLoopAt = timingEdits;
  return end;
}

// upper_bound puts a child after those with the same start, so equal starts play in the order they
// were added.
void SequenceCore::Add(double start, std::unique_ptr<Core> c) {
  TimingChanged();
  auto at = std::upper_bound(items.begin(), items.end(), start,
                             [](double s, const Item& it) { return s < it.start; });
  items.insert(at, Item{start, std::move(c)});
}

// p is the fraction of one loop: with length 4, p = 0.5 is second 2, so a child starting at 1.5 is
// sent to 0.5 and one starting at 3 is not touched yet.
void SequenceCore::Evaluate(int loop, double p, bool backward, bool callbacks) {
  const double length = OneLoop();
  const double s = std::clamp(p, 0.0, 1.0) * length;
  if (loop != curLoop) {
    if (curLoop >= 0) {
      // A new loop: a restart puts everything back at its start, latest first.
      if (!backward && loopType == LoopType::Restart)
        for (size_t i = items.size(); i-- > 0;) items[i].core->Rewind();
      for (auto& it : items) {
        // Without this the forward pass would skip children that finished in the loop before.
        it.core->completed = false;
        it.core->lastLoop = -1;
      }
    }
    curLoop = loop;
  }
  if (!backward) {
    // By index: a callback may append to this sequence while it plays.
    for (size_t i = 0; i < items.size(); ++i) {
      Core* c = items[i].core.get();
      if (c->killed || c->completed) continue;
      double ct = s - items[i].start;
      if (ct < -1e-7) continue;  // float frame deltas: a hair early counts as on time
      ct = std::max(ct, 0.0);
      double total = c->Total();
      // A long frame can pass a child's end; the clamp lands it on its last value.
      if (total >= 0 && ct > total) ct = total;
      c->Goto(ct, callbacks);
      // A callback run by Goto may have killed this sequence, so the remaining children must not
      // play.
      if (killed) return;
    }
  } else {
    // A yoyo loop played back: values only, no callbacks.
    for (size_t i = items.size(); i-- > 0;) {
      Core* c = items[i].core.get();
      // A child that never began has nothing to play back.
      if (c->killed || !c->begun) continue;
      double total = std::max(c->Total(), 0.0);
      // Children that start after s are held at their beginning. Adding 0.0 makes the delay a
      // double, since std::clamp wants one type.
      c->Goto(std::clamp(s - items[i].start, c->delay + 0.0, total), false);
    }
  }
}

void SequenceCore::Rewind() {
  for (size_t i = items.size(); i-- > 0;) items[i].core->Rewind();
  // -1 means no loop has been played, so the next Evaluate starts without the new-loop reset.
  curLoop = -1;
  completed = false;
  lastLoop = -1;
}

// Only sets flags and erases nothing, so it can be called from a callback while Evaluate is
// walking the items.
void SequenceCore::MarkKilled() {
  killed = true;
  for (auto& it : items) it.core->MarkKilled();
}

}  // namespace tween_detail

using namespace tween_detail;

// --- settings shared by tweens and sequences ---

template <typename Self>
Core* TweenOptions<Self>::core() const {
  return Find(id_);
}

template <typename Self>
Self& TweenOptions<Self>::SetEase(Ease e, float overshoot) {
  if (Core* c = core()) {
    c->ease = e;
    c->overshoot = overshoot;
  }
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::SetDelay(float seconds) {
  if (Core* c = core()) {
    c->delay = std::max(0.0f, seconds);
    TimingChanged();
  }
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::SetLoops(int count, LoopType type) {
  if (Core* c = core()) {
    // Any negative count is stored as -1, and 0 becomes 1.
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
    TimingChanged();
  }
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::SetId(std::string id) {
  if (Core* c = core()) c->sid = std::move(id);
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::SetUnscaled(bool unscaled) {
  if (Core* c = core()) c->unscaled = unscaled;
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::SetRelative(bool relative) {
  if (Core* c = core()) c->relative = relative;
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::SetLink(const Node* node) {
  if (Core* c = core()) {
    c->link = node;
    c->hasLink = node != nullptr;
    // Set even for a null node, so SetLink(nullptr) keeps Place from borrowing a link from a
    // child.
    c->linkExplicit = true;
  }
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::OnStart(std::function<void()> fn) {
  if (Core* c = core()) c->onStart = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::OnUpdate(std::function<void()> fn) {
  if (Core* c = core()) c->onUpdate = std::move(fn);
  return self();
}

template <typename Self>
Self& TweenOptions<Self>::OnComplete(std::function<void()> fn) {
  if (Core* c = core()) c->onComplete = std::move(fn);
  return self();
}

template <typename Self>
void TweenOptions<Self>::Kill(bool complete) {
  KillCore(core(), complete);
}

template <typename Self>
void TweenOptions<Self>::Pause() {
  if (Core* c = core()) c->paused = true;
}

template <typename Self>
void TweenOptions<Self>::Play() {
  if (Core* c = core()) c->paused = false;
}

template <typename Self>
bool TweenOptions<Self>::IsActive() const {
  return core() != nullptr;
}

template <typename Self>
bool TweenOptions<Self>::IsPlaying() const {
  Core* c = core();
  return c && !c->paused;
}

template <typename Self>
float TweenOptions<Self>::Elapsed() const {
  Core* c = core();
  return c ? static_cast<float>(c->elapsed) : 0.0f;
}

template <typename Self>
float TweenOptions<Self>::TotalDuration() const {
  Core* c = core();
  return c ? static_cast<float>(c->Total()) : 0.0f;
}

// The template bodies are defined here, so both uses must be instantiated here for other sources
// to link.
template class TweenOptions<Tween>;
template class TweenOptions<Sequence>;

// --- sequences ---

namespace {

SequenceCore* AsSequence(Core* c) {
  return c && c->IsSequence() ? static_cast<SequenceCore*>(c) : nullptr;
}

// For children created in place, which were never registered as top level and need no detaching.
void AddChild(SequenceCore* s, double start, std::unique_ptr<Core> c) {
  c->parent = s;
  NewChildId(c.get());
  s->Add(start, std::move(c));
}

}  // namespace

Sequence::Sequence() {
  auto c = std::make_unique<SequenceCore>();
  c->ease = Ease::Linear;
  id_ = RegisterTopLevel(std::move(c));
}

// An id that is unknown or belongs to a plain tween gives a handle with id 0.
Sequence Sequence::FromId(int id) {
  return Sequence(AsSequence(Find(id)) ? id : 0);
}

// Moves a top-level tween or sequence into this one. A dead handle, a child that already has a
// parent, or this sequence or one of its ancestors leaves everything unchanged.
Sequence& Sequence::Place(At where, float atTime, int childId) {
  SequenceCore* s = AsSequence(core());
  Core* c = Find(childId);
  if (!s || !c || c->parent) return *this;
  for (Core* up = s; up; up = up->parent)
    if (up == c) return *this;  // a sequence cannot hold itself
  std::unique_ptr<Core> owned = DetachTopLevel(c);
  if (!owned) return *this;
  // It may have played on its own for a moment: it starts over inside the sequence.
  owned->parent = s;
  owned->elapsed = 0;
  owned->paused = false;
  owned->begun = owned->completed = owned->lost = false;
  owned->lastLoop = -1;
  // Without a link of its own, the sequence takes the link, or else the target, of the first child
  // that has one.
  if (!s->linkExplicit && !s->hasLink) {
    if (owned->hasLink) {
      s->link = owned->link;
      s->hasLink = true;
    } else if (owned->hasTarget) {
      s->link = owned->target;
      s->hasLink = true;
    }
  }
  // Append A (2 s), Append B (1 s), Join C gives starts 0, 2 and 2. Insert does not move
  // lastStart, so a later Join still lines up with B.
  double start = where == At::End ? s->OneLoop() : (where == At::LastStart ? s->lastStart : atTime);
  start = std::max(0.0, start);
  if (where != At::Time) s->lastStart = start;
  s->Add(start, std::move(owned));
  return *this;
}

Sequence& Sequence::Append(Tween t) { return Place(At::End, 0, t.id()); }
Sequence& Sequence::Append(const Sequence& s) { return Place(At::End, 0, s.id()); }
Sequence& Sequence::Join(Tween t) { return Place(At::LastStart, 0, t.id()); }
Sequence& Sequence::Join(const Sequence& s) { return Place(At::LastStart, 0, s.id()); }
Sequence& Sequence::Insert(float atTime, Tween t) { return Place(At::Time, atTime, t.id()); }

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* s = AsSequence(core())) {
    // A bare Core with just a duration is a pause. It also becomes lastStart, so a Join after it
    // starts along with the pause.
    auto c = std::make_unique<Core>();
    c->duration = std::max(0.0f, seconds);
    c->ease = Ease::Linear;
    double start = s->OneLoop();
    s->lastStart = start;
    AddChild(s, start, std::move(c));
  }
  return *this;
}

// All starts shift by the same amount, so the order holds: with 1 s, starts 0 and 2 become 1 and
// 3. lastStart shifts too, to keep Join lined up.
Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = AsSequence(core())) {
    double d = std::max(0.0f, seconds);
    for (auto& it : s->items) it.start += d;
    TimingChanged();
    s->lastStart += d;
    auto c = std::make_unique<Core>();
    c->duration = static_cast<float>(d);
    AddChild(s, 0, std::move(c));
  }
  return *this;
}

// Leaves lastStart alone, so a following Join still lines up with the item before the callback.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (SequenceCore* s = AsSequence(core())) InsertCallback(static_cast<float>(s->OneLoop()), std::move(fn));
  return *this;
}

// The callback is the onComplete of an otherwise empty child. Loops played backward turn callbacks
// off, so it does not run there.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (SequenceCore* s = AsSequence(core())) {
    auto c = std::make_unique<Core>();
    c->ease = Ease::Linear;
    c->onComplete = std::move(fn);
    AddChild(s, std::max(0.0f, atTime), std::move(c));
  }
  return *this;
}

// The length of one pass; the loop count is not applied.
float Sequence::Duration() const {
  SequenceCore* s = AsSequence(core());
  return s ? static_cast<float>(s->OneLoop()) : 0.0f;
}

}  // namespace unpark
