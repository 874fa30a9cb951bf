#pragma once
// A parsed model file: a tree of node definitions plus the named animation clips. Loaded once and
// shared; instances are built from it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/anim/AnimationClip.h"
#include "engine/model/MeshRenderer.h"

namespace unpark {

struct ModelNodeDef {
  std::string name;
  Vec3 pos{0, 0, 0};
  Vec3 rot{0, 0, 0};  // Euler degrees
  Vec3 scale{1, 1, 1};
  bool active = true;
  std::optional<MeshRenderer> mesh;
  std::vector<ModelNodeDef> children;
};

struct ModelTemplate {
  std::string assetName;  // normalised, e.g. "model/car/car2_2"
  std::string file;       // the file it came from
  ModelNodeDef root;
  std::shared_ptr<const ClipSet> clips;  // empty set when the file has none
  // Seconds an effect lives after it is spawned; 0 = until destroyed by its owner.
  float lifetime = 0;
};

}  // namespace unpark
