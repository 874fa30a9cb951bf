#pragma once
// The scene tree. A node has a name, a parent, ordered children, a local transform, an active flag
// and components. Destroying a node detaches it and its subtree from every lookup at once (handles
// stop resolving, OnDestroy runs); the memory itself is released at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace unpark {

class Scene;
struct SpareTrees;

class Node {
 public:
  // A new node under `parent`, or at the top of the active scene when parent is null.
  static Node* Create(std::string name, Node* parent = nullptr);
  // A live node by handle, or null once it was destroyed.
  static Node* FromHandle(Handle h);
  // Releases every node destroyed so far (the engine calls this at the end of each frame).
  static void FlushDestroyed();
  static size_t PendingDestroyCount();
  static size_t LiveCount();
  // The handle table, for a loop that resolves many handles in one frame.
  static const SlotTable<Node>& Handles();
  static Node* FromHandle(const SlotTable<Node>& handles, Handle h) {
    Node* n = handles.Get(h);
    return n && !n->destroyed_ ? n : nullptr;
  }

  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  Handle handle() const { return handle_; }
  bool destroyed() const { return destroyed_; }

  // --- hierarchy ---
  // Null for a top-level node of a scene.
  Node* parent() const;
  Scene* scene() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  // Moves the node under `parent` (null: top of its scene), keeping the local transform unless
  // worldStays is set.
  void SetParent(Node* parent, bool worldStays = false);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(-1); }

  // A direct child by name, the first in order.
  Node* FindChild(std::string_view childName) const;
  // A descendant by slash-separated path, "a/b/c", each step a direct child.
  Node* Find(std::string_view path) const;
  // The first descendant of that name, depth first.
  Node* FindDeep(std::string_view descendantName) const;
  // A copy of this subtree (names, transforms, active flags and copyable components) under `parent`.
  Node* Instantiate(Node* parent) const;
  void Destroy();
  void DestroyChildren();

  // --- activity ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on) { active_ = on; }

  // --- transform ---
  Vec3 localPosition{0, 0, 0};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};
  Vec3 localEulerAngles() const { return localRotation.ToEuler(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Mat4 localMatrix() const { return Mat4::TRS(localPosition, localRotation, localScale); }
  Mat4 localToWorld() const;
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation().Rotate({0, 0, 1}); }
  Vec3 right() const { return rotation().Rotate({1, 0, 0}); }
  Vec3 up() const { return rotation().Rotate({0, 1, 0}); }

  // --- components ---
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
    if (!includeInactive && !active_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void Attach(std::unique_ptr<Component> c);
  // Behaviours on this node and below it that are not resting: the frame's behaviour pass skips
  // subtrees without any.
  int behaviourCount() const { return behaviours_; }

 private:
  friend class Scene;
  friend class Behaviour;
  friend class EffectPool;
  friend class ModelCache;
  explicit Node(std::string n);
  std::unique_ptr<Node> DetachFromParent();
  void MarkDestroyed();
  Node* CloneInto(Node* parent) const;
  std::unique_ptr<Node> CloneDetached() const;

  Handle handle_;
  Node* parent_ = nullptr;  // for a top-level node: its scene's hidden root
  Scene* sceneOfRoot_ = nullptr;  // set only on a scene's hidden root
  bool active_ = true;
  bool destroyed_ = false;
  // components_[0] is the MeshRenderer its model gave it: nothing to tell on destroy, and what a
  // spare effect tree keeps. Components are only ever added, so it stays true.
  bool modelMesh_ = false;
  // Next to the flags: the behaviour pass reads all three of every child it passes.
  int behaviours_ = 0;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // On the root of an effect's tree: where the tree goes when released, to be built on again.
  SpareTrees* spares_ = nullptr;
  // Where the last child detached from this node was: children go mostly in the order they came
  // (effects expiring), so the next one to go is usually found there at once.
  uint32_t detachHint_ = 0;
  // Adds d to the behaviour count of this node and every ancestor.
  void AddBehaviours(int d);
  // The last world matrix and what it was made from: the local transform, compared bit for bit,
  // and the stamp of the parent's matrix it was multiplied with. Many positions are read each frame
  // from nodes that did not move; the answer is the same as computing it again.
  struct WorldMemo {
    Vec3 pos, scale;
    Quat rot;
    Mat4 world;
    uint64_t parentStamp = 0;  // 0: a top-level node
    uint64_t stamp = 0;        // unique to each matrix made, across every node; 0: none yet
    // The same for the part a child's first three columns depend on: the first three columns and
    // whether the translation is finite. Kept while only a finite translation moves.
    uint64_t parentLinearStamp = 0;
    uint64_t linearStamp = 0;
  };
  mutable WorldMemo memo_;
  const Mat4& WorldMatrix() const;
  // The same for the world rotation, the product of the local rotations up the tree.
  struct RotationMemo {
    Quat local, world;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0;
  };
  mutable RotationMemo rotMemo_;
  const Quat& WorldRotation() const;
};

// Resolves a node once and re-checks it each time it is used: a weak reference.
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(const Node* n) : h_(n ? n->handle() : Handle{}) {}  // NOLINT: implicit by design
  Node* get() const { return Node::FromHandle(h_); }
  Node* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return h_; }
  bool operator==(const NodeRef& o) const { return h_ == o.h_; }

 private:
  Handle h_;
};

// A component reference that goes empty when the component's node is destroyed.
template <typename T>
class CompRef {
 public:
  CompRef() = default;
  CompRef(T* c) : node_(c ? c->node() : nullptr), c_(c) {}  // NOLINT: implicit by design
  T* get() const { return node_.get() ? c_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  NodeRef node_;
  T* c_ = nullptr;
};

}  // namespace unpark
