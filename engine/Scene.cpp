/*
 * Keeps an active scene, a persistent scene and the registered builders in the current World. Load
 * empties the active scene and runs the builder on that same Scene object, so a reference from
 * Active stays good across a switch. Nodes under the persistent root are left alone.
 */
#include "engine/Scene.h"

#include "engine/World.h"

#include <map>

namespace unpark {

Scene::Scene(std::string n) : name(std::move(n)), root_(new Node("__scene_root__")) {
  root_->sceneOfRoot_ = this;
}

Scene::~Scene() = default;

std::vector<Node*> Scene::roots() const {
  std::vector<Node*> out;
  for (int i = 0; i < root_->childCount(); ++i) out.push_back(root_->child(i));
  return out;
}

Node* Scene::FindRoot(std::string_view rootName) const { return root_->FindChild(rootName); }

namespace {

struct SceneState {
  std::unique_ptr<Scene> active = std::make_unique<Scene>("");
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("KeepAcrossScenes");
  std::map<std::string, Scenes::Builder> builders;
};

SceneState& S() { return World::Current().Get<SceneState>(); }

// Depth first: a node is tested before its descendants, and those before its next sibling. An
// inactive node hides its whole subtree.
Node* FindActive(Node* n, std::string_view name) {
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->child(i);
    if (!c->activeSelf()) continue;
    if (c->name == name) return c;
    if (Node* d = FindActive(c, name)) return d;
  }
  return nullptr;
}

}  // namespace

Scene& Scenes::Active() { return *S().active; }
Scene& Scenes::Persistent() { return *S().persistent; }

void Scenes::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }

bool Scenes::Has(const std::string& name) { return S().builders.count(name) > 0; }

bool Scenes::Load(const std::string& name) {
  auto it = S().builders.find(name);
  // An unknown name returns before anything is destroyed, so the current scene stays as it was.
  if (it == S().builders.end()) return false;
  S().active->root()->DestroyChildren();
  // The old scene object stays alive until its destroyed children are released.
  S().active->name = name;
  // Runs from a copy, so a builder that registers its own name again does not replace the function
  // being executed.
  Builder b = it->second;
  b(*S().active);
  return true;
}

void Scenes::KeepAcrossScenes(Node* n) {
  if (!n) return;
  while (n->parent()) n = n->parent();
  // The climb above ends at the top-level ancestor, so the whole tree moves, not just n.
  n->SetParent(S().persistent->root());
}

Node* Scenes::FindActiveByName(std::string_view name) {
  if (Node* n = FindActive(S().active->root(), name)) return n;
  return FindActive(S().persistent->root(), name);
}

void Scenes::ResetAll() {
  S().active->root()->DestroyChildren();
  S().persistent->root()->DestroyChildren();
  S().active->name = "";
  S().builders.clear();
  Node::FlushDestroyed();
}

}  // namespace unpark
