#pragma once
// UI templates ("prefabs/gameui" -> assets/prefabs/gameui.json): JSON widget trees, parsed once and
// cached, instantiated under a parent (a canvas, a layer or any widget). Each node gets a
// RectTransform, the widgets it declares and the behaviours it names from UIBehaviourRegistry.
// A missing or malformed file, or an unregistered behaviour, gives nullptr and one Log::Error
// naming the file and the member path.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace unpark {

class Node;

struct UINodeDef {
  std::string name;
  bool active = true;
  RectTransform rect;
  Vec2 pos{0, 0};  // anchored position
  Vec3 scale{1, 1, 1};
  float rotZ = 0;  // degrees
  std::optional<UIImage> image;
  std::optional<UIFillImage> fill;
  std::optional<UIText> text;
  std::optional<ScrollSettings> scroll;
  std::vector<std::string> behaviours;
  std::string behavioursPath;  // member path, for the error when one is not registered
  std::vector<UINodeDef> children;
};

struct UITemplate {
  std::string assetName;
  std::string file;
  UINodeDef root;
};

class UITemplates {
 public:
  static std::shared_ptr<const UITemplate> Load(std::string_view assetName);
  static std::shared_ptr<const UITemplate> Parse(const std::string& text, const std::string& file,
                                                 std::string* error);
  static Node* Instantiate(std::string_view assetName, Node* parent);
  static Node* Instantiate(const UITemplate& t, Node* parent);
  static bool IsCached(std::string_view assetName);
  static void Clear();
};

}  // namespace unpark
