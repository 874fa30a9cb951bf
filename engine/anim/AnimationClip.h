#pragma once
// Keyframe clips on a model's nodes. A track animates one property of one node, named by its path
// relative to the animated root ("" = the root itself, "Bone", "car/car"). Position, rotation
// (Euler degrees, interpolated per component) and scale are linear between keys; visibility steps.
// Before the first key a track holds the first value, after the last key the last value.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace unpark {

enum class TrackProp { Position, Rotation, Scale, Active };

struct Keyframe {
  float t = 0;
  Vec3 v{};  // Active uses v.x (non-zero = shown)
};

struct AnimationTrack {
  std::string path;
  TrackProp prop = TrackProp::Position;
  std::vector<Keyframe> keys;  // sorted by t
  Vec3 SampleVec(float t) const;
  bool SampleActive(float t) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

using ClipSet = std::map<std::string, AnimationClip, std::less<>>;

}  // namespace unpark
