#include "engine/EffectPool.h"

#include <typeinfo>

#include "engine/Effects.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/model/MeshRenderer.h"
#include "engine/model/ModelCache.h"

namespace unpark {
namespace {

SlotTable<Node>& NodeHandles() { return World::Current().Get<SlotTable<Node>>(); }

}  // namespace

SpareTrees::SpareTrees() = default;
SpareTrees::~SpareTrees() = default;

// The root may also carry what spawning added to it.
// Counts and flags suffice below the root: a node whose only component is a model's mesh becomes,
// once reset, what `d` builds, wherever it came from.
bool EffectPool::Matches(const Node* n, const ModelNodeDef& d, bool root) {
  if (n->children_.size() != d.children.size()) return false;
  const size_t own = d.mesh ? 1 : 0;
  if (own && !n->modelMesh_) return false;
  if (root) {
    for (size_t i = own; i < n->components_.size(); ++i) {
      const Component& c = *n->components_[i];
      const auto& t = typeid(c);
      if (t != typeid(Animator) && t != typeid(DestroyAfter)) return false;
    }
  } else if (n->components_.size() != own || n->spares_) {
    return false;
  }
  for (size_t i = 0; i < d.children.size(); ++i)
    if (!Matches(n->children_[i].get(), d.children[i], false)) return false;
  return true;
}

// Handles go back root first, depth first: the order ~Node gives them back in.
void EffectPool::Strip(Node* n, const ModelNodeDef& d, SlotTable<Node>& handles) {
  handles.Remove(n->handle_);
  n->handle_ = {};
  n->components_.resize(d.mesh ? 1 : 0);
  n->behaviours_ = 0;
  for (size_t i = 0; i < d.children.size(); ++i) Strip(n->children_[i].get(), d.children[i], handles);
}

// What ModelCache builds, handles taken in the order it takes them.
void EffectPool::Reset(Node* n, const ModelNodeDef& d, const Quat*& rotation, bool destroyed,
                       SlotTable<Node>& handles) {
  n->handle_ = handles.Add(n);
  if (n->name != d.name) n->name = d.name;
  n->localPosition = d.pos;
  n->localRotation = *rotation++;
  n->localScale = d.scale;
  n->active_ = d.active;
  n->destroyed_ = destroyed;
  // The world memos are left as they are: one is keyed by the local transform's bits and by the
  // parent matrix's stamp, unique to it, so what it returns is what a new node would work out.
  if (d.mesh) static_cast<MeshLook&>(static_cast<MeshRenderer&>(*n->components_[0])) = *d.mesh;
  for (size_t i = 0; i < d.children.size(); ++i)
    Reset(n->children_[i].get(), d.children[i], rotation, destroyed, handles);
}

namespace {
void EulerDepthFirst(const ModelNodeDef& d, std::vector<Quat>& out) {
  out.push_back(Quat::Euler(d.rot));
  for (const auto& c : d.children) EulerDepthFirst(c, out);
}
}  // namespace

SpareTrees& EffectPool::For(const std::shared_ptr<const ModelTemplate>& model) {
  for (auto& k : kinds_)
    if (k->model == model) return *k;
  kinds_.push_back(std::make_unique<SpareTrees>());
  kinds_.back()->model = model;
  EulerDepthFirst(model->root, kinds_.back()->rotations);
  return *kinds_.back();
}

SpareTrees* EffectPool::ForAsset(std::string_view assetName) {
  const uint64_t generation = ModelCache::Generation();
  Named* known = nullptr;
  for (auto& n : names_)
    if (n.name == assetName) {
      if (n.generation == generation) return n.spares;
      known = &n;
      break;
    }
  auto model = ModelCache::Load(assetName);
  if (!model) return nullptr;
  SpareTrees& spares = For(model);
  if (known) {
    known->generation = generation;
    known->spares = &spares;
  } else if (names_.size() < kMaxNames) {
    names_.push_back({std::string(assetName), generation, &spares});
  }
  return &spares;
}

Node* EffectPool::Revive(SpareTrees& spares, Node* parent) {
  if (spares.trees.empty()) return nullptr;
  Node* host = parent ? parent : Scenes::Active().root();
  std::unique_ptr<Node> tree = std::move(spares.trees.back());
  spares.trees.pop_back();
  Node* raw = tree.get();
  const Quat* rotation = spares.rotations.data();
  Reset(raw, spares.model->root, rotation, host->destroyed_, NodeHandles());
  raw->parent_ = host;
  host->children_.push_back(std::move(tree));
  return raw;
}

void EffectPool::Tag(Node* root, SpareTrees& spares) { root->spares_ = &spares; }

void EffectPool::TakeBack(std::unique_ptr<Node>& root) {
  SpareTrees& spares = *root->spares_;
  if (spares.trees.size() >= SpareTrees::kMax) return;
  const ModelNodeDef& def = spares.model->root;
  if (!Matches(root.get(), def, true)) return;
  Strip(root.get(), def, NodeHandles());
  spares.trees.push_back(std::move(root));
}

size_t EffectPool::spareCount() const {
  size_t n = 0;
  for (const auto& k : kinds_) n += k->trees.size();
  return n;
}

}  // namespace unpark
