#pragma once
// Easing curves: progress 0..1 in, eased progress out. Every curve gives exactly 0 at 0 and exactly 1
// at 1, so a finished tween lands on its end value; the back and elastic curves overshoot between.
namespace unpark {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  OutElastic,
};

// The overshoot of the back curves unless a tween sets its own.
constexpr float kDefaultOvershoot = 1.70158f;

// `overshoot` only matters for the back curves (and the period of OutElastic is fixed).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

}  // namespace unpark
