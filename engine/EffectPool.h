#pragma once
// Spare node trees of expired effects, kept per model so the next spawn of the same effect takes one
// back instead of building it anew. A World slot: every tree belongs to the World it was made in.
//
// A tree comes back at the end-of-frame release only when it is still exactly what its model built
// (the same children and components, nothing added or moved in); it is then stripped of its handles
// and of its root's clip player and countdown. A revived tree is set back to the model's names,
// transforms, active flags and looks, and takes handles in the order fresh nodes would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/model/ModelTemplate.h"

namespace unpark {

class Node;

// The spares of one model. The root of every tree built from it points here.
struct SpareTrees {
  // A busy lot gives back up to about 70 of one kind in a frame. Trees past this many are freed as
  // before: memory stays bounded whatever the spawn pattern.
  static constexpr size_t kMax = 128;
  SpareTrees();
  ~SpareTrees();
  std::shared_ptr<const ModelTemplate> model;
  std::vector<std::unique_ptr<Node>> trees;
  // Quat::Euler of each node's rotation, depth first: worked out once rather than on every revival.
  std::vector<Quat> rotations;
};

class EffectPool {
 public:
  // The spares of that model (made on first use).
  SpareTrees& For(const std::shared_ptr<const ModelTemplate>& model);
  // The spares of the effect of that name, loading it when this World has not asked for it since the
  // model cache was last cleared; null (and the loader's error) when it cannot be loaded.
  SpareTrees* ForAsset(std::string_view assetName);
  // A spare tree set back to the model's state, attached under `parent` (null: top of the active
  // scene) and registered; null when there is none. Its nodes carry only their meshes.
  static Node* Revive(SpareTrees& spares, Node* parent);
  // Marks a root built from `spares.model` as one that may come back there.
  static void Tag(Node* root, SpareTrees& spares);
  // For each tagged root being released: keeps the tree (emptying `root`) when it still matches its
  // model and there is room, else leaves `root` to be freed.
  static void TakeBack(std::unique_ptr<Node>& root);
  size_t spareCount() const;

 private:
  static bool Matches(const Node* n, const ModelNodeDef& d, bool root);
  static void Strip(Node* n, const ModelNodeDef& d, SlotTable<Node>& handles);
  static void Reset(Node* n, const ModelNodeDef& d, const Quat*& rotation, bool destroyed, SlotTable<Node>& handles);
  std::vector<std::unique_ptr<SpareTrees>> kinds_;
  // Names as spawners spell them, so a spawn skips the cache's normalising, lock and lookup.
  struct Named {
    std::string name;
    uint64_t generation;
    SpareTrees* spares;
  };
  static constexpr size_t kMaxNames = 64;
  std::vector<Named> names_;
};

}  // namespace unpark
