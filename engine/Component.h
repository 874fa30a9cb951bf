#pragma once
// Components live on nodes. A Behaviour also takes part in the frame: Start before its first Update,
// Update every frame while its node is active in the hierarchy, OnDestroy when its node goes.
#include <memory>
#include <string>

namespace unpark {

class Node;

class Component {
 public:
  virtual ~Component() = default;
  Node* node() const { return node_; }
  // Instantiating a subtree copies the components that can be copied; others are left out.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  virtual void OnDestroy() {}
  // Name of the component's type, as a registry or a singleton lookup uses it.
  virtual std::string TypeName() const { return "Component"; }
  // The frame's behaviour pass asks every component each frame; a flag is cheaper than a cast.
  bool isBehaviour() const { return isBehaviour_; }

 protected:
  bool isBehaviour_ = false;

 private:
  friend class Node;
  Node* node_ = nullptr;
};

class Behaviour : public Component {
 public:
  Behaviour() { isBehaviour_ = true; }
  bool enabled = true;
  virtual void Start() {}
  virtual void Update(float /*dt*/) {}
  bool started() const { return started_; }
  bool resting() const { return resting_; }

 protected:
  // A resting behaviour has nothing to do each frame: the frame's pass leaves it out (and skips a
  // subtree that holds only resting ones) until it wakes. One woken during a pass joins the next.
  void SetResting(bool r);

 private:
  friend class World;
  friend class Node;
  bool started_ = false;
  bool resting_ = false;
};

// Helper for plain-data components whose copy constructor is a faithful copy.
template <typename Derived, typename Base = Component>
class CopyableComponent : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace unpark
