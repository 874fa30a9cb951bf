/*
 * Samples a track by scanning its keys from the front, which relies on their being sorted by time.
 */
#include "engine/anim/AnimationClip.h"

namespace unpark {

Vec3 AnimationTrack::SampleVec(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().t) return keys.front().v;
  if (t >= keys.back().t) return keys.back().v;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Keyframe& b = keys[i];
    if (t > b.t) continue;
    const Keyframe& a = keys[i - 1];
    float span = b.t - a.t;
    return span > 0 ? Vec3::Lerp(a.v, b.v, (t - a.t) / span) : b.v;
  }
  return keys.back().v;
}

bool AnimationTrack::SampleActive(float t) const {
  if (keys.empty()) return true;
  // Times before the first key take its value; of several keys at one time, the last wins.
  const Keyframe* cur = &keys.front();
  for (const auto& k : keys) {
    if (k.t > t) break;
    cur = &k;
  }
  return cur->v.x != 0;
}

}  // namespace unpark
