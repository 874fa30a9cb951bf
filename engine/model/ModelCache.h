#pragma once
// Piece models, bubbles and effects by asset name ("model\car\car2_2" -> assets/model/car/
// car2_2.json). Each file is parsed once; every instance is a fresh node subtree built from it.
// A missing or malformed file gives nullptr and one Log::Error naming the file and the member.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model/ModelTemplate.h"

namespace unpark {

class Node;

class ModelCache {
 public:
  // The parsed template, loading it on first use; nullptr (and an error logged once per call) when
  // it cannot be read or parsed. A failed load is not cached, so a fixed file loads next time.
  static std::shared_ptr<const ModelTemplate> Load(std::string_view assetName);
  // Parses model JSON text; `file` names it in errors. nullptr + *error on failure.
  static std::shared_ptr<const ModelTemplate> Parse(const std::string& text, const std::string& file,
                                                     std::string* error);
  // A new subtree under `parent` (null: top of the active scene). The root node is named as in the
  // file (or after the asset's last path step when the file gives no name) and carries an Animator
  // when the model has clips.
  static Node* Instantiate(std::string_view assetName, Node* parent = nullptr);
  static Node* Instantiate(const ModelTemplate& model, Node* parent = nullptr);
  // The two halves of Instantiate: the bare node tree, then the Animator (playing "play") on its root.
  static Node* BuildTree(const ModelTemplate& model, Node* parent);
  static void StartClips(const ModelTemplate& model, Node* root);
  static bool IsCached(std::string_view assetName);
  static size_t CachedCount();
  // Tests and asset reloads.
  static void Clear();
  // Goes up on every Clear: what was loaded before may be stale.
  static uint64_t Generation();

 private:
  static Node* Build(const ModelNodeDef& d, Node* parent);
};

}  // namespace unpark
