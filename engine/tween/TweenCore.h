#pragma once
// Internal: the state behind a tween handle, shared by the kinds of tween and by sequences.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/tween/Tween.h"

namespace unpark::tween_detail {

// Moves on every change to the timing of any tween of this thread (a delay, a loop count, an item
// added to or shifted in a sequence). A sequence's length is remembered while it stands still:
// every frame asks for it several times, and working it out walks the whole tree of items.
inline thread_local uint64_t timingEdits = 1;
inline void TimingChanged() { ++timingEdits; }

struct Core {
  virtual ~Core() = default;

  int id = 0;
  std::string sid;
  NodeRef target;  // node tweens only
  bool hasTarget = false;
  NodeRef link;
  bool hasLink = false;
  bool linkExplicit = false;
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = kDefaultOvershoot;
  bool unscaled = false;
  bool relative = false;
  bool paused = false;
  std::function<void()> onStart, onUpdate, onComplete;

  Core* parent = nullptr;  // the owning sequence
  bool killed = false;
  bool begun = false;      // start values read
  bool lost = false;       // the target went away: nothing more is applied
  bool completed = false;  // OnComplete ran (in a sequence: for the current loop of the parent)
  int lastLoop = -1;
  double elapsed = 0;      // top-level tweens: seconds played

  bool TargetAlive() const { return !hasTarget || target.get() != nullptr; }
  bool LinkAlive() const { return !hasLink || link.get() != nullptr; }
  int EffectiveLoops() const { return (loops < 0 && parent) ? 1 : (loops == 0 ? 1 : loops); }
  bool Endless() const { return EffectiveLoops() < 0; }
  virtual double OneLoop() const { return duration; }
  // Delay plus every loop; a negative value for endless loops.
  double Total() const;

  // Moves to `t` seconds of this tween's own time (0 ..Total()).
  void Goto(double t, bool callbacks);
  // Back to the start values, ready to play again (a restarting parent sequence).
  virtual void Rewind();
  // Reads the start values; false when the target is gone.
  virtual bool Begin() { return TargetAlive(); }
  // Sets the value for eased progress p of loop `loop` (`backward`: a yoyo loop played back).
  virtual void Evaluate(int loop, double p, bool backward, bool callbacks);
  virtual void Apply(float /*p*/) {}
  // Eased progress; linear keeps double precision so that sequence times fall where they should.
  double Progress(double x) const { return ease == Ease::Linear ? x : EaseValue(ease, static_cast<float>(x), overshoot); }
  virtual void MarkKilled() { killed = true; }
  virtual bool IsSequence() const { return false; }
};

}  // namespace unpark::tween_detail

namespace unpark::tween_detail {

struct SequenceCore final : Core {
  struct Item {
    double start;
    std::unique_ptr<Core> core;
  };
  std::vector<Item> items;  // by start time, then in order of insertion
  double lastStart = 0;
  int curLoop = -1;
  mutable double oneLoop = 0;
  mutable uint64_t oneLoopAt = 0;  // the timingEdits oneLoop was worked out at

  double OneLoop() const override;
  void Evaluate(int loop, double p, bool backward, bool callbacks) override;
  void Rewind() override;
  void MarkKilled() override;
  bool IsSequence() const override { return true; }
  void Add(double start, std::unique_ptr<Core> c);
};

// The registry of every tween: top-level tweens play on their own, sequence children through
// their sequence; all of them resolve by id until they are swept.
Core* Find(int id);
int RegisterTopLevel(std::unique_ptr<Core> c);
int NewChildId(Core* c);
std::unique_ptr<Core> DetachTopLevel(Core* c);
void KillCore(Core* c, bool complete);

}  // namespace unpark::tween_detail
