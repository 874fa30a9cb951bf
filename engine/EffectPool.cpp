#include "engine/EffectPool.h"

#include <typeinfo>

#include "engine/Effects.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/model/MeshRenderer.h"

namespace unpark {
namespace {

SlotTable<Node>& NodeHandles() { return World::Current().Get<SlotTable<Node>>(); }

}  // namespace

SpareTrees::SpareTrees() = default;
SpareTrees::~SpareTrees() = default;

// The root may also carry what spawning added to it.
bool EffectPool::Matches(const Node* n, const ModelNodeDef& d, bool root) {
  if (n->children_.size() != d.children.size()) return false;
  size_t own = 0;
  if (d.mesh) {
    if (n->components_.empty() || typeid(*n->components_[0]) != typeid(MeshRenderer)) return false;
    own = 1;
  }
  if (root) {
    for (size_t i = own; i < n->components_.size(); ++i) {
      const auto& t = typeid(*n->components_[i]);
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
void EffectPool::Reset(Node* n, const ModelNodeDef& d, bool destroyed, SlotTable<Node>& handles) {
  n->handle_ = handles.Add(n);
  if (n->name != d.name) n->name = d.name;
  n->localPosition = d.pos;
  n->SetLocalEulerAngles(d.rot);
  n->localScale = d.scale;
  n->active_ = d.active;
  n->destroyed_ = destroyed;
  n->memo_ = {};
  n->rotMemo_ = {};
  if (d.mesh) static_cast<MeshLook&>(static_cast<MeshRenderer&>(*n->components_[0])) = *d.mesh;
  for (size_t i = 0; i < d.children.size(); ++i) Reset(n->children_[i].get(), d.children[i], destroyed, handles);
}

SpareTrees& EffectPool::For(const std::shared_ptr<const ModelTemplate>& model) {
  for (auto& k : kinds_)
    if (k->model == model) return *k;
  kinds_.push_back(std::make_unique<SpareTrees>());
  kinds_.back()->model = model;
  return *kinds_.back();
}

Node* EffectPool::Revive(SpareTrees& spares, Node* parent) {
  if (spares.trees.empty()) return nullptr;
  Node* host = parent ? parent : Scenes::Active().root();
  std::unique_ptr<Node> tree = std::move(spares.trees.back());
  spares.trees.pop_back();
  Node* raw = tree.get();
  Reset(raw, spares.model->root, host->destroyed_, NodeHandles());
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
