/*
 * Maps tween progress to eased progress with closed formulas and no state. EaseValue settles the
 * ends first, then picks the curve. In-out curves squeeze two halves into one range, and the
 * bounce family is built from OutBounce alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/Math.h"

namespace unpark {
namespace {

// Four parabolas that meet at 1, each later one shallower. For t = 0.5 the second applies: t
// becomes about -0.045, giving 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
  // The ends are exact for every curve, so that a finished tween sits on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    // With the default s, t = 0.5 gives about -0.088, the pull back before the start. An s of 0
    // leaves a plain cubic.
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: { float u = t - 1; return 1 + (s + 1) * u * u * u + s * u * u; }
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      if (t < 0.5f) { float u = 2 * t; return u * u * ((s2 + 1) * u - s2) / 2; }
      float u = 2 * t - 2;
      return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
    }
    // An in curve is the out curve turned around: 1 - f(1 - t).
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

}  // namespace unpark
