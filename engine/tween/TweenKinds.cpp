// The kinds of tween: node moves, scales, rotations, paths, and plain values.
#include <algorithm>
#include <cmath>

#include "engine/tween/TweenCore.h"

namespace unpark {
namespace tween_detail {
namespace {

// Exact at both ends (a·(1−t) + b·t), unlike a + (b − a)·t, so that a finished tween lands on its end value.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
// The float Mix runs per component and p is not clamped, so an ease that leaves 0 to 1 carries the
// value past its ends: from 0 to 10 at p = 1.1 gives 11.
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

// An axis other than 0 or 1 selects z. The result refers into `v`, so it can be assigned to.
float& Axis(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Forward (+z) along `dir`, up staying +y.
Quat LookAlong(Vec3 dir) {
  // Heading turns about y and pitch about x. For (0, 1, 1) the normalized y is about 0.707, so
  // pitch is -45 and heading 0: looking up is a negative pitch. A straight vertical direction has
  // x and z of 0, which leaves heading at 0.
  Vec3 d = dir.Normalized();
  float heading = std::atan2(d.x, d.z) * kRad2Deg;
  // Rounding can leave d.y just outside -1 to 1, where asin would return NaN, hence the clamp.
  float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRad2Deg;
  return Quat::Euler({pitch, heading, 0});
}

// Moves a node in local or world space. The goal is kept as given and resolved into `to` only in
// Begin, once the start position and the `relative` setting are known.
struct MoveCore final : Core {
  bool local = false;
  int axis = -1;  // -1: all three; else only that axis moves
  Vec3 goal, from, to;
  bool Begin() override {
    Node* n = target.get();
    if (!n) return false;
    from = local ? n->localPosition : n->position();
    // Copying `from` first leaves the axes that do not move with a defined value in `to`.
    to = from;
    if (axis < 0) {
      to = relative ? from + goal : goal;
    } else {
      // With from.x = 2 and goal.x = 3, a relative move on x ends at 5 and an absolute one at 3.
      Axis(to, axis) = relative ? Axis(from, axis) + Axis(goal, axis) : Axis(goal, axis);
    }
    return true;
  }
  void Apply(float p) override {
    // There is no null check here: Evaluate and Rewind in Core test TargetAlive before calling
    // Apply, which works because NodeCore sets hasTarget. The other node tweens in these kinds
    // rely on the same order.
    Node* n = target.get();
    Vec3 v = Mix(from, to, p);
    // A single-axis move reads the node's position again on every update and replaces just its own
    // component. That lets LocalMoveX and LocalMoveY run on one node together without undoing each
    // other.
    if (axis >= 0) {
      Vec3 cur = local ? n->localPosition : n->position();
      Axis(cur, axis) = Axis(v, axis);
      v = cur;
    }
    if (local) n->localPosition = v;
    else n->SetPosition(v);
  }
};

struct ScaleCore final : Core {
  Vec3 goal, from, to;
  bool Begin() override {
    Node* n = target.get();
    if (!n) return false;
    from = n->localScale;
    to = relative ? from + goal : goal;
    return true;
  }
  void Apply(float p) override { target.get()->localScale = Mix(from, to, p); }
};

// Rotates a node by one of two routes, chosen the same way in Begin and Apply: quaternions (qFrom,
// qTo) for RotateTo and Fast, Euler angles (eFrom, eTo) for FastBeyond360. The two conditions must
// stay identical, or Apply would read values that Begin never set.
struct RotateCore final : Core {
  bool local = false;
  bool byQuat = false;
  RotateMode mode = RotateMode::Fast;
  Vec3 goalEuler;
  Quat goalQuat;
  Quat qFrom, qTo;
  Vec3 eFrom, eTo;
  bool Begin() override {
    Node* n = target.get();
    if (!n) return false;
    Quat cur = local ? n->localRotation : n->rotation();
    if (byQuat || mode == RotateMode::Fast) {
      Quat g = byQuat ? goalQuat : Quat::Euler(goalEuler);
      qFrom = cur;
      qTo = relative ? (cur * g).Normalized() : g;
    } else {
      // Angles are mixed as plain numbers, so a turn from 0 to 360 passes through 180 at the
      // halfway point, where a quaternion blend would see no difference between the ends.
      eFrom = cur.ToEuler();
      eTo = relative ? eFrom + goalEuler : goalEuler;
    }
    return true;
  }
  void Apply(float p) override {
    Node* n = target.get();
    Quat q;
    if (byQuat || mode == RotateMode::Fast) {
      // The ends return the stored rotations exactly, which also means that an overshooting ease
      // stops at them. The Euler route below does go past its end.
      q = p <= 0 ? qFrom : (p >= 1 ? qTo : Quat::Slerp(qFrom, qTo, p).Normalized());
    } else {
      q = Quat::Euler(Mix(eFrom, eTo, p));
    }
    if (local) n->localRotation = q;
    else n->SetRotation(q);
  }
};

// Follows a path at even speed in eased progress. Begin flattens the path into straight pieces in
// `poly` and records the distance travelled to each point in `along`; At then looks up a distance
// instead of a curve parameter, since equal parameter steps on a Bezier curve do not cover equal
// lengths.
struct PathCore final : Core {
  bool local = false;
  bool orient = false;
  PathType type = PathType::Polyline;
  std::vector<Vec3> points;
  std::vector<Vec3> poly;  // the path as straight pieces
  std::vector<double> along;  // distance from the start to each poly point
  static constexpr int kCurveSegments = 64;

  bool Begin() override {
    Node* n = target.get();
    if (!n) return false;
    Vec3 s = local ? n->localPosition : n->position();
    // Works on a copy, so that the relative offset is never added to the stored points.
    std::vector<Vec3> p = points;
    if (relative)
      for (auto& q : p) q += s;
    poly.assign(1, s);
    // Points after the first two are ignored. With fewer than two, the path falls through to the
    // polyline branch, as a cubic does with fewer than three.
    if (type == PathType::Quadratic && p.size() >= 2) {
      Vec3 c = p[0], e = p[1];
      // The loop makes the 63 inner points; the start is already in `poly` and the end is pushed
      // as given, so it carries no rounding. At i = 32, t is 0.5 and the weights of start, control
      // and end are 0.25, 0.5 and 0.25.
      for (int i = 1; i < kCurveSegments; ++i) {
        float t = static_cast<float>(i) / kCurveSegments, u = 1 - t;
        poly.push_back(s * (u * u) + c * (2 * u * t) + e * (t * t));
      }
      poly.push_back(e);
    } else if (type == PathType::Cubic && p.size() >= 3) {
      Vec3 c1 = p[0], c2 = p[1], e = p[2];
      for (int i = 1; i < kCurveSegments; ++i) {
        float t = static_cast<float>(i) / kCurveSegments, u = 1 - t;
        poly.push_back(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + e * (t * t * t));
      }
      poly.push_back(e);
    } else {
      poly.insert(poly.end(), p.begin(), p.end());
    }
    // `along` keeps one entry per `poly` point, starting at 0 and never decreasing, as the binary
    // search in At requires.
    along.assign(1, 0.0);
    for (size_t i = 1; i < poly.size(); ++i) along.push_back(along.back() + Vec3::Distance(poly[i - 1], poly[i]));
    return true;
  }

  // Returns the position at progress p and stores the unnormalized direction of travel in `dir`. A
  // path with no length gives a zero direction, which Apply takes as leaving the rotation alone.
  Vec3 At(float p, Vec3* dir) const {
    *dir = {};
    const double total = along.back();
    if (poly.size() < 2 || total <= 0) return poly.back();
    if (p >= 1) {
      // Walks back over repeated points at the end, so the final direction comes from the last
      // piece that has a length.
      for (size_t i = poly.size() - 1; i > 0 && dir->Length() < 1e-9f; --i) *dir = poly[i] - poly[i - 1];
      return poly.back();
    }
    const double d = std::max(0.0, static_cast<double>(p)) * total;
    // upper_bound finds the first point strictly farther than d, which skips repeated points and
    // keeps the divisor below above zero. With distances 0, 1, 1, 4 and p = 0.5, d is 2, hi is 3,
    // lo is 2 and f is 1/3.
    size_t hi = static_cast<size_t>(std::upper_bound(along.begin(), along.end(), d) - along.begin());
    hi = std::clamp<size_t>(hi, 1, poly.size() - 1);
    const size_t lo = hi - 1;
    const float f = static_cast<float>((d - along[lo]) / (along[hi] - along[lo]));
    *dir = poly[hi] - poly[lo];
    return Mix(poly[lo], poly[hi], f);
  }

  void Apply(float p) override {
    Node* n = target.get();
    Vec3 dir;
    // Progress is capped here, and At raises negative values to 0, so an overshooting ease waits
    // at the path's ends.
    Vec3 v = At(std::min(p, 1.0f), &dir);
    if (local) n->localPosition = v;
    else n->SetPosition(v);
    if (orient && dir.Length() > 1e-6f) {
      if (local) n->localRotation = LookAlong(dir);
      else n->SetRotation(LookAlong(dir));
    }
  }
};

// Feeds a number to a callback. hasTarget stays false, so TargetAlive holds and no node is needed.
struct FloatCore final : Core {
  std::function<void(float)> setter;
  float from = 0, to = 0;
  bool Begin() override {
    // This overwrites `to`, so it must run just once. Goto ensures that through `begun`, which
    // Core::Rewind leaves set.
    if (relative) to = from + to;
    return true;
  }
  void Apply(float p) override {
    if (setter) setter(Mix(from, to, p));
  }
};

struct VectorCore final : Core {
  std::function<void(Vec3)> setter;
  Vec3 from, to;
  bool Begin() override {
    if (relative) to = from + to;
    return true;
  }
  void Apply(float p) override {
    if (setter) setter(Mix(from, to, p));
  }
};

// Common setup for node tweens. A negative duration becomes 0, which Goto treats as already at the
// end. The default ease is read at creation, so changing it later does not affect this tween.
template <typename T>
std::unique_ptr<T> NodeCore(Node* node, float duration) {
  auto c = std::make_unique<T>();
  c->target = node;
  c->hasTarget = true;
  c->duration = std::max(0.0f, duration);
  c->ease = Tweens::defaultEase;
  return c;
}

}  // namespace
}  // namespace tween_detail

using namespace tween_detail;

Tween Tween::Move(Node* node, Vec3 worldTarget, float duration) {
  if (!node) return {};
  auto c = NodeCore<MoveCore>(node, duration);
  c->goal = worldTarget;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::LocalMove(Node* node, Vec3 localTarget, float duration) {
  if (!node) return {};
  auto c = NodeCore<MoveCore>(node, duration);
  c->local = true;
  c->goal = localTarget;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::LocalMoveX(Node* node, float x, float duration) {
  if (!node) return {};
  auto c = NodeCore<MoveCore>(node, duration);
  c->local = true;
  c->axis = 0;
  // Only x of the goal is read, because `axis` is 0.
  c->goal = {x, 0, 0};
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::LocalMoveY(Node* node, float y, float duration) {
  if (!node) return {};
  auto c = NodeCore<MoveCore>(node, duration);
  c->local = true;
  c->axis = 1;
  c->goal = {0, y, 0};
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::Scale(Node* node, Vec3 localScale, float duration) {
  if (!node) return {};
  auto c = NodeCore<ScaleCore>(node, duration);
  c->goal = localScale;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::Rotate(Node* node, Vec3 eulerDegrees, float duration, RotateMode mode) {
  if (!node) return {};
  auto c = NodeCore<RotateCore>(node, duration);
  c->goalEuler = eulerDegrees;
  c->mode = mode;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::LocalRotate(Node* node, Vec3 eulerDegrees, float duration, RotateMode mode) {
  if (!node) return {};
  auto c = NodeCore<RotateCore>(node, duration);
  c->local = true;
  c->goalEuler = eulerDegrees;
  c->mode = mode;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::RotateTo(Node* node, Quat worldTarget, float duration) {
  if (!node) return {};
  auto c = NodeCore<RotateCore>(node, duration);
  c->byQuat = true;
  // Normalized here because an absolute goal becomes qTo unchanged and is written to the node as
  // it stands at the end.
  c->goalQuat = worldTarget.Normalized();
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::Path(Node* node, std::vector<Vec3> points, float duration, PathType type) {
  if (!node) return {};
  auto c = NodeCore<PathCore>(node, duration);
  c->points = std::move(points);
  c->type = type;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::LocalPath(Node* node, std::vector<Vec3> points, float duration, PathType type) {
  if (!node) return {};
  auto c = NodeCore<PathCore>(node, duration);
  c->local = true;
  c->points = std::move(points);
  c->type = type;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween& Tween::SetOrientToPath(bool on) {
  // dynamic_cast gives null for a null core and for other kinds of tween, so both are ignored.
  // Apply reads `orient` on every update, so it can be switched during play.
  if (auto* p = dynamic_cast<PathCore*>(core())) p->orient = on;
  return *this;
}

Tween Tween::To(std::function<void(float)> setter, float from, float to, float duration) {
  auto c = std::make_unique<FloatCore>();
  c->setter = std::move(setter);
  c->from = from;
  c->to = to;
  c->duration = std::max(0.0f, duration);
  c->ease = Tweens::defaultEase;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::To(std::function<void(Vec3)> setter, Vec3 from, Vec3 to, float duration) {
  auto c = std::make_unique<VectorCore>();
  c->setter = std::move(setter);
  c->from = from;
  c->to = to;
  c->duration = std::max(0.0f, duration);
  c->ease = Tweens::defaultEase;
  return Tween(RegisterTopLevel(std::move(c)));
}

Tween Tween::DelayedCall(float delay, std::function<void()> fn) {
  // A plain Core has zero duration and an Apply that does nothing. Goto returns early until the
  // delay has passed, then starts and completes the tween in the same call, which runs `fn`.
  auto c = std::make_unique<Core>();
  c->delay = std::max(0.0f, delay);
  c->ease = Ease::Linear;
  c->onComplete = std::move(fn);
  return Tween(RegisterTopLevel(std::move(c)));
}

}  // namespace unpark
