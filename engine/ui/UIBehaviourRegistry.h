#pragma once
// Behaviour classes a UI template may name ("behaviour": "GameUI"), registered by the layer that
// defines them. Register explicitly from code that is linked in (static registration objects in a
// static library can be dropped by the linker).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace unpark {

class UIBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // A second registration of a name replaces the first.
  static void Register(const std::string& name, Factory factory);
  static bool Has(std::string_view name);
  // nullptr when the name is unknown.
  static std::unique_ptr<Component> Create(std::string_view name);
  static void Unregister(const std::string& name);
  static void Clear();
};

}  // namespace unpark
