// The shake tween: a precomputed zig-zag of offsets about the start position, ending on it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/tween/TweenCore.h"

namespace unpark {
namespace tween_detail {
namespace {

struct ShakeCore final : Core {
  float strength = 0;
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  Vec3 start;
  std::vector<Vec2> offsets;  // one per jolt; the last is the rest position (0, 0)

  // A small deterministic generator: the same tween shakes the same way, and no global state.
  uint32_t seed = 1;
  float Next01() {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  }

  bool Begin() override {
    Node* n = target.get();
    if (!n) return false;
    start = n->localPosition;
    offsets.clear();
    int count = std::max(1, vibrato);
    float angle = Next01() * 360;
    for (int i = 0; i < count - 1; ++i) {
      float s = fadeOut ? strength * float(count - 1 - i) / float(count) : strength;
      float a = angle * kDeg2Rad;
      offsets.push_back({std::cos(a) * s, std::sin(a) * s});
      // Roughly back across the start, so it reads as a shake and not a drift.
      angle += 180 + (Next01() * 2 - 1) * randomness;
    }
    offsets.push_back({0, 0});
    return true;
  }

  void Apply(float p) override {
    Node* n = target.get();
    if (!n || offsets.empty()) return;
    float x = std::clamp(p, 0.0f, 1.0f) * float(offsets.size());
    int i = std::min(int(x), int(offsets.size()) - 1);
    float f = std::min(1.0f, x - float(i));
    Vec2 a = i == 0 ? Vec2{0, 0} : offsets[size_t(i - 1)];
    Vec2 b = offsets[size_t(i)];
    Vec2 o = a + (b - a) * f;
    n->localPosition = {start.x + o.x, start.y + o.y, start.z};
  }
};

}  // namespace
}  // namespace tween_detail

using namespace tween_detail;

Tween Tween::ShakePosition(Node* node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!node) return {};
  auto c = std::make_unique<ShakeCore>();
  c->target = node;
  c->hasTarget = true;
  c->duration = std::max(0.0f, duration);
  c->ease = Ease::Linear;
  c->strength = std::max(0.0f, strength);
  c->vibrato = vibrato;
  c->randomness = std::clamp(randomness, 0.0f, 180.0f);
  c->fadeOut = fadeOut;
  int id = RegisterTopLevel(std::move(c));
  if (auto* core = dynamic_cast<ShakeCore*>(Find(id))) core->seed = uint32_t(id) * 2654435761u + 1;
  return Tween(id);
}

}  // namespace unpark
