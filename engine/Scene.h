#pragma once
// Named scenes. One scene is active at a time; a second, persistent scene holds the nodes marked to
// be kept across scene switches (the singletons' objects). A scene is built by a registered builder
// function, which may instantiate templates.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace unpark {

class Scene {
 public:
  explicit Scene(std::string n);
  ~Scene();
  std::string name;
  // The hidden root; top-level nodes are its children and report no parent.
  Node* root() const { return root_.get(); }
  std::vector<Node*> roots() const;
  Node* FindRoot(std::string_view rootName) const;

 private:
  std::unique_ptr<Node> root_;
};

class Scenes {
 public:
  using Builder = std::function<void(Scene&)>;
  static Scene& Active();
  static Scene& Persistent();
  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);
  // Destroys the active scene's nodes (kept nodes stay) and builds the named scene; false if unknown.
  static bool Load(const std::string& name);
  static void KeepAcrossScenes(Node* n);
  // The first active node of that name in any loaded scene, depth first, the active scene first.
  static Node* FindActiveByName(std::string_view name);
  // Destroys every node of every scene, forgets the builders and releases the memory (at shutdown,
  // and when the World goes).
  static void ResetAll();
};

}  // namespace unpark
