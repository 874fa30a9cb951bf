#pragma once
// A manager that exists once per World: created on first use on a node named after its type (found
// among the active nodes, or made and kept across scene switches), gone when that node is destroyed.
// T must be a Behaviour with `static constexpr const char* kTypeName`.
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace unpark {

template <typename T>
class MonoSingleton : public Behaviour {
 public:
  static T* Ins() {
    if (T* live = Slot().get()) return live;
    Node* n = Scenes::FindActiveByName(T::kTypeName);
    if (!n) {
      n = Node::Create(T::kTypeName);
      Scenes::KeepAcrossScenes(n);
    }
    T* c = n->GetComponent<T>();
    if (!c) c = n->AddComponent<T>();
    Slot() = CompRef<T>(c);
    return c;
  }
  // The instance if one exists, without creating it.
  static T* Existing() { return Slot().get(); }
  std::string TypeName() const override { return T::kTypeName; }

 private:
  struct Instance {
    CompRef<T> ref;
  };
  static CompRef<T>& Slot() { return World::Current().Get<Instance>().ref; }
};

}  // namespace unpark
