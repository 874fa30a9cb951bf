/*
 * Owns the tweens of the current World and plays them. Update advances each top-level tween's
 * clock, Goto turns that time into a loop number and a fraction, and Evaluate hands the eased
 * result to the tween's Apply. Killing only marks a tween; the sweep at the end of Update
 * unindexes and frees it, so callbacks can kill tweens while the list is being walked. Tweens
 * registered during an update wait in `pending` and join the list after the sweep.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/Clock.h"
#include "engine/World.h"
#include "engine/tween/TweenCore.h"

namespace unpark {

Ease Tweens::defaultEase = Ease::OutQuad;

namespace tween_detail {
namespace {

// Frame deltas are floats; a tween whose time is within this of its end has ended.
constexpr double kEndSlack = 1e-5;

struct Registry {
  std::vector<std::unique_ptr<Core>> top;      // may hold nulls (moved into a sequence)
  std::vector<std::unique_ptr<Core>> pending;  // created while updating: play from the next frame
  std::unordered_map<int, Core*> index;
  int nextId = 1;
  bool updating = false;
};

Registry& R() { return World::Current().Get<Registry>(); }

// The index holds raw pointers, so a sequence's children must leave it along with the sequence,
// before the cores are freed.
void Unindex(Core* c) {
  R().index.erase(c->id);
  if (c->IsSequence())
    for (auto& it : static_cast<SequenceCore*>(c)->items) Unindex(it.core.get());
}

// Includes `pending`, so tweens created earlier in the same update can be found and killed too.
template <typename F>
void ForEachTopLevel(F&& f) {
  for (auto* list : {&R().top, &R().pending})
    for (size_t i = 0; i < list->size(); ++i)
      if (Core* c = (*list)[i].get(); c && !c->killed) f(c);
}

}  // namespace

// A delay of 0.5 and three loops of 2 seconds give 6.5.
double Core::Total() const {
  int n = EffectiveLoops();
  if (n < 0) return -1;
  return delay + OneLoop() * n;
}

// For example, with delay 0.5, duration 2, three Yoyo loops and t = 3: local is 2.5, q is 1.25, so
// k = 1 and frac = 0.25. Loop 1 runs backwards, so x is 0.75. Callbacks may kill the tween, hence
// the repeated `killed` checks.
void Core::Goto(double t, bool callbacks) {
  if (killed || t < delay) return;
  if (!begun) {
    begun = true;
    if (!Begin()) lost = true;
    if (lost) return;
    if (callbacks && onStart) onStart();
    if (killed) return;
  }
  if (lost) return;
  const double local = t - delay, d = OneLoop();
  const int n = EffectiveLoops();
  int64_t k;
  double frac;
  // Zero length would divide by zero below, so the tween goes straight to the end of its last
  // loop.
  if (d <= 0) {
    k = n < 0 ? 0 : n - 1;
    frac = 1;
  } else {
    double q = local / d;
    // The slack is in seconds, so dividing by d turns it into loops. Without this case, q = n
    // would select loop n at fraction 0 and snap the value back to the start.
    if (n > 0 && q >= n - kEndSlack / d) {
      k = n - 1;
      frac = 1;
    } else {
      k = static_cast<int64_t>(std::floor(q));
      frac = q - static_cast<double>(k);
    }
  }
  const bool yoyo = loopType == LoopType::Yoyo;
  if (IsSequence() && lastLoop >= 0 && k != lastLoop) {
    // Finish the loop being left, so its remaining callbacks run in order.
    bool back = yoyo && (lastLoop % 2 == 1);
    Evaluate(lastLoop, back ? 0.0f : 1.0f, back, callbacks);
    if (killed) return;
  }
  lastLoop = static_cast<int>(k);
  const bool back = yoyo && (k % 2 == 1);
  const double x = back ? 1 - frac : frac;
  Evaluate(lastLoop, Progress(x), back, callbacks);
  if (killed || lost) return;
  if (callbacks && onUpdate) onUpdate();
  if (killed) return;
  if (n > 0 && t >= Total() - kEndSlack && !completed) {
    // Set before the callback, so completing the tween again from inside OnComplete does not run
    // it twice.
    completed = true;
    if (callbacks && onComplete) onComplete();
  }
}

void Core::Evaluate(int, double p, bool, bool) {
  if (lost) return;
  if (!TargetAlive()) {
    lost = true;
    return;
  }
  Apply(static_cast<float>(p));
}

// `begun` stays set, so a replay uses the start values already read.
void Core::Rewind() {
  if (begun && !lost && !killed && TargetAlive()) Apply(0);
  completed = false;
  lastLoop = -1;
}

Core* Find(int id) {
  if (id == 0) return nullptr;
  auto it = R().index.find(id);
  return (it == R().index.end() || it->second->killed) ? nullptr : it->second;
}

int RegisterTopLevel(std::unique_ptr<Core> c) {
  Registry& r = R();
  c->id = r.nextId++;
  r.index[c->id] = c.get();
  // The id is copied out first because the move below empties `c`.
  int id = c->id;
  (r.updating ? r.pending : r.top).push_back(std::move(c));
  return id;
}

int NewChildId(Core* c) {
  c->id = R().nextId++;
  R().index[c->id] = c;
  return c->id;
}

// Leaves a null in the list instead of erasing it, so the positions Update is walking do not
// shift.
std::unique_ptr<Core> DetachTopLevel(Core* c) {
  for (auto* list : {&R().top, &R().pending})
    for (auto& p : *list)
      if (p.get() == c) return std::move(p);
  return nullptr;
}

void KillCore(Core* c, bool complete) {
  if (!c || c->killed) return;
  if (complete) {
    // An endless tween completes at the end of the loop it is in.
    if (c->Endless()) {
      // Killed in loop index 2, the tween gets 3 loops and so a finite Total to go to. One that
      // has not begun has lastLoop -1 and gets 1.
      c->loops = std::max(c->lastLoop, 0) + 1;
      TimingChanged();
    }
    c->Goto(c->Total(), true);
  }
  c->MarkKilled();
}

}  // namespace tween_detail

using namespace tween_detail;

void Tweens::Update(float dt, float unscaledDt) {
  Registry& r = R();
  if (r.updating) return;
  r.updating = true;
  for (size_t i = 0; i < r.top.size(); ++i) {
    Core* c = r.top[i].get();
    if (!c || c->killed || c->paused) continue;
    if (!c->LinkAlive() || !c->TargetAlive()) {
      c->MarkKilled();
      continue;
    }
    c->elapsed += c->unscaled ? unscaledDt : dt;
    const double total = c->Total();
    double t = c->elapsed;
    // Endless tweens have a negative total and are never done by time.
    const bool done = total >= 0 && t >= total - kEndSlack;
    if (done) t = total;
    c->Goto(t, true);
    if (done || c->lost) c->MarkKilled();
  }
  r.updating = false;
  auto& top = r.top;
  top.erase(std::remove_if(top.begin(), top.end(),
                           [](const std::unique_ptr<Core>& c) {
                             if (!c) return true;
                             if (!c->killed) return false;
                             Unindex(c.get());
                             return true;
                           }),
            top.end());
  // Comes after the sweep; nulls are tweens that were moved into a sequence meanwhile.
  for (auto& p : r.pending)
    if (p) top.push_back(std::move(p));
  r.pending.clear();
}

int Tweens::Kill(const Node* target, bool complete) {
  if (!target) return 0;
  Handle h = target->handle();
  // Matches are collected first, because completing a tween runs callbacks that can add to the
  // lists.
  std::vector<Core*> hit;
  ForEachTopLevel([&](Core* c) {
    if ((c->hasTarget && c->target.handle() == h) || (c->hasLink && c->link.handle() == h))
      hit.push_back(c);
  });
  for (Core* c : hit) KillCore(c, complete);
  return static_cast<int>(hit.size());
}

int Tweens::KillById(std::string_view id, bool complete) {
  std::vector<Core*> hit;
  ForEachTopLevel([&](Core* c) {
    if (c->sid == id) hit.push_back(c);
  });
  for (Core* c : hit) KillCore(c, complete);
  return static_cast<int>(hit.size());
}

int Tweens::KillAll(bool complete) {
  std::vector<Core*> hit;
  ForEachTopLevel([&](Core* c) { hit.push_back(c); });
  for (Core* c : hit) KillCore(c, complete);
  return static_cast<int>(hit.size());
}

int Tweens::ActiveCount() {
  int n = 0;
  ForEachTopLevel([&](Core*) { ++n; });
  return n;
}

}  // namespace unpark
