#pragma once
// Tweens: values that move from a start to an end over time, advanced once per frame in the engine's
// Tweens phase. A tween starts playing when it is created; its start value is read when it actually
// begins (after its delay), so a move appended to a sequence starts from wherever the node is then.
//
//   Tween::Move(node, {1, 0, 2}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tween::To([&](float v) { fill = v; }, 0, 1, 0.4f).SetLink(node);
//
// A `Tween` is a weak handle: copying it is cheap, and every call on a handle whose tween finished or
// was killed does nothing. A tween on a node stops silently (no OnComplete) once that node is
// destroyed; value and callback tweens can be tied to a node the same way with SetLink.
// Finished tweens are removed; OnComplete runs exactly once, and never for a tween killed without
// completing. Loops: a count (-1 for ever) with Restart or Yoyo; inside a sequence, endless loops
// play once.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Ease.h"

namespace unpark {

class Node;

enum class LoopType { Restart, Yoyo };

// How a rotation tween reaches its Euler target.
enum class RotateMode {
  Fast,           // the shortest way (spherical interpolation), never more than 180 degrees
  FastBeyond360,  // each Euler angle from its current value to the target, so 360 spins once
};

// How a path tween reads its points (the node's position at the start is always the first point).
enum class PathType {
  Polyline,   // straight segments through every point
  Quadratic,  // points {control, end}: a quadratic Bezier curve
  Cubic,      // points {control1, control2, end}: a cubic Bezier curve
};

namespace tween_detail {
struct Core;
}

// Settings shared by single tweens and sequences; each returns the handle for chaining.
template <typename Self>
class TweenOptions {
 public:
  // The default ease is Tweens::defaultEase (OutQuad unless changed).
  Self& SetEase(Ease e, float overshoot = kDefaultOvershoot);
  // Seconds to wait before starting; the start value is read after the wait.
  Self& SetDelay(float seconds);
  // count: number of plays, -1 for ever. Yoyo plays every second loop backwards.
  Self& SetLoops(int count, LoopType type = LoopType::Restart);
  // Kill by id (Tweens::KillById); several tweens may share one.
  Self& SetId(std::string id);
  // Advance on unscaled time, ignoring Time's time scale.
  Self& SetUnscaled(bool unscaled = true);
  // The end value is an offset from the start value rather than an absolute value.
  Self& SetRelative(bool relative = true);
  // Stops silently (no OnComplete) once `node` is destroyed; Tweens::Kill(node) also finds it.
  Self& SetLink(const Node* node);
  Self& OnStart(std::function<void()> fn);    // when it begins, after the delay
  Self& OnUpdate(std::function<void()> fn);   // after every update that changed the value
  Self& OnComplete(std::function<void()> fn); // once, when the last loop ends

  // Jumps to the end (OnComplete runs when `complete`) or just stops.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();  // resumes a paused tween; a new tween already plays
  bool IsActive() const;   // not yet finished or killed
  bool IsPlaying() const;  // active and not paused
  // Seconds played, delay included.
  float Elapsed() const;
  // Delay plus all loops; negative for endless loops.
  float TotalDuration() const;
  int id() const { return id_; }

 protected:
  tween_detail::Core* core() const;
  Self& self() { return static_cast<Self&>(*this); }
  int id_ = 0;
};

class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;  // an empty handle

  // --- node tweens (a null node gives an empty handle) ---
  static Tween Move(Node* node, Vec3 worldTarget, float duration);
  static Tween LocalMove(Node* node, Vec3 localTarget, float duration);
  static Tween LocalMoveX(Node* node, float x, float duration);
  static Tween LocalMoveY(Node* node, float y, float duration);
  static Tween Scale(Node* node, Vec3 localScale, float duration);
  static Tween Scale(Node* node, float uniform, float duration) {
    return Scale(node, Vec3{uniform, uniform, uniform}, duration);
  }
  // World rotation to Euler degrees (Quat::Euler order).
  static Tween Rotate(Node* node, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Node* node, Vec3 eulerDegrees, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween RotateTo(Node* node, Quat worldTarget, float duration);
  // Along a path from the node's world position at the start, at constant speed.
  static Tween Path(Node* node, std::vector<Vec3> points, float duration,
                    PathType type = PathType::Polyline);
  static Tween LocalPath(Node* node, std::vector<Vec3> points, float duration,
                         PathType type = PathType::Polyline);

  // Shakes the node's local x and y about where it is at the start and puts it back there at the
  // end: `vibrato` jolts of up to `strength` units, each turning from the last by up to
  // `randomness` degrees, smaller and smaller when `fadeOut`. Linear unless an ease is set.
  static Tween ShakePosition(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90,
                             bool fadeOut = true);

  // --- value tweens ---
  static Tween To(std::function<void(float)> setter, float from, float to, float duration);
  static Tween To(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, float duration);
  // Runs `fn` after `delay` seconds (a tween that only completes).
  static Tween DelayedCall(float delay, std::function<void()> fn);

  // Path tweens only: turn the node so that its forward (+z) follows the path, up staying +y.
  Tween& SetOrientToPath(bool on = true);

 private:
  friend class Sequence;
  template <typename>
  friend class TweenOptions;
  explicit Tween(int id) { id_ = id; }
};

// A timeline of tweens, intervals and callbacks, played as one tween. Appended tweens leave the
// independent list and play only through the sequence.
//
//   Sequence s;
//   s.Append(Tween::Scale(n, 1.05f, 0.1f)).Append(Tween::Scale(n, 1.0f, 0.1f))
//    .AppendInterval(0.6f).AppendCallback([] { ... }).Play();
//
// Until it is linked explicitly (SetLink) a sequence is linked to the node of the first node tween
// appended, so destroying that node stops the whole sequence, callbacks included.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence();  // creates a new, empty sequence that plays from the next Tweens phase
  // A handle to an existing sequence.
  static Sequence FromId(int id);

  Sequence& Append(Tween t);
  Sequence& Append(const Sequence& s);
  // Starts together with the last appended item (at its start time).
  Sequence& Join(Tween t);
  Sequence& Join(const Sequence& s);
  // Starts at `atTime` seconds into the sequence.
  Sequence& Insert(float atTime, Tween t);
  Sequence& AppendInterval(float seconds);
  // Pushes everything that is already there later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
  // Style helper: sequences play on their own; Play() also resumes a paused one.
  Sequence& Play() { TweenOptions<Sequence>::Play(); return *this; }

  // One play of the timeline, without delay or loops.
  float Duration() const;

 private:
  template <typename>
  friend class TweenOptions;
  explicit Sequence(int id) { id_ = id; }
  enum class At { End, LastStart, Time };
  Sequence& Place(At where, float atTime, int childId);
};

// The manager of every tween of the current World.
class Tweens {
 public:
  // Advances every playing tween; the World calls this with the frame's scaled and unscaled deltas.
  static void Update(float dt, float unscaledDt);
  // Each returns how many top-level tweens it killed (a sequence counts once).
  static int Kill(const Node* target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  // Top-level tweens and sequences that are still active.
  static int ActiveCount();
  // The ease of tweens that set none.
  static Ease defaultEase;
};

}  // namespace unpark
