#pragma once
// Packaged text assets by name ("config\mapJson", "config/skin"), answered on a later frame.
// The answer is dropped when the owner given at the call is destroyed or inactive by then, so a
// screen that closes early simply never hears back. No owner means the UIBase instance.
#include <functional>
#include <optional>
#include <string>

#include "engine/Node.h"

namespace unpark {

struct TextAsset {
  std::string name;  // as asked for
  std::string path;  // the file it came from
  std::string text;
};

// Who a load belongs to. Unlike Owner, it remembers that a node was given even when that node is
// already gone, so such a load is dropped rather than handed to the default owner.
struct LoadOwner {
  NodeRef ref;
  bool given = false;
  LoadOwner() = default;
  LoadOwner(std::nullptr_t) {}                                   // NOLINT: implicit by design
  LoadOwner(const Node* n) : ref(n), given(n != nullptr) {}       // NOLINT
  LoadOwner(const Component* c) : LoadOwner(c ? c->node() : nullptr) {}  // NOLINT
};

class TextAssetLoader {
 public:
  using Callback = std::function<void(std::optional<TextAsset>)>;
  // Missing assets and names that would leave the assets root answer nullopt and log an error.
  static void LoadTextAsync(const std::string& name, LoadOwner owner, Callback callback);
};

}  // namespace unpark
