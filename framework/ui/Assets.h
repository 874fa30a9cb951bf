#pragma once
// The kinds of packaged asset that UIBase::LoadAsync can deliver, each read by its AssetKind. Another
// kind (audio clips, atlases) joins by specialising AssetKind<T> with a static Load(path).
#include <memory>
#include <string>

#include "engine/Math.h"
#include "framework/TextAssetLoader.h"  // TextAsset

namespace unpark {

class Node;
struct UITemplate;
struct ModelTemplate;

// A template to instantiate: a UI widget tree ("prefabs/...") or a model or effect ("eff/...").
class Prefab {
 public:
  std::string path;
  std::shared_ptr<const UITemplate> ui;
  std::shared_ptr<const ModelTemplate> model;
  // A new instance under parent; nullptr when the prefab holds nothing.
  Node* Instantiate(Node* parent) const;
};

// A sprite as widgets name it, with its native size in pixels (0 x 0 when unknown).
struct SpriteAsset {
  std::string name;
  Vec2 size;
};

template <typename T>
struct AssetKind;

template <>
struct AssetKind<Prefab> {
  static std::shared_ptr<const Prefab> Load(const std::string& path);
};
template <>
struct AssetKind<SpriteAsset> {
  static std::shared_ptr<const SpriteAsset> Load(const std::string& path);
};
template <>
struct AssetKind<TextAsset> {
  static std::shared_ptr<const TextAsset> Load(const std::string& path);
};

// Width and height from a PNG file's header; false when the bytes are not a PNG.
bool ReadPngSize(const std::string& bytes, Vec2* size);

}  // namespace unpark
