#include "engine/ui/UIBehaviourRegistry.h"

#include <map>
#include <mutex>

namespace unpark {
namespace {
// One registry for the process: every World knows the same classes. Layers register again as they
// start, possibly on several threads at once, hence the lock.
struct Registry {
  std::mutex mu;
  std::map<std::string, UIBehaviourRegistry::Factory, std::less<>> byName;
};
Registry& Behaviours() {
  static Registry r;
  return r;
}
}  // namespace

void UIBehaviourRegistry::Register(const std::string& name, Factory factory) {
  std::lock_guard lock(Behaviours().mu);
  Behaviours().byName[name] = std::move(factory);
}

bool UIBehaviourRegistry::Has(std::string_view name) {
  std::lock_guard lock(Behaviours().mu);
  return Behaviours().byName.find(name) != Behaviours().byName.end();
}

std::unique_ptr<Component> UIBehaviourRegistry::Create(std::string_view name) {
  Factory make;
  {
    std::lock_guard lock(Behaviours().mu);
    auto it = Behaviours().byName.find(name);
    if (it == Behaviours().byName.end() || !it->second) return nullptr;
    make = it->second;
  }
  return make();
}

void UIBehaviourRegistry::Unregister(const std::string& name) {
  std::lock_guard lock(Behaviours().mu);
  Behaviours().byName.erase(name);
}

void UIBehaviourRegistry::Clear() {
  std::lock_guard lock(Behaviours().mu);
  Behaviours().byName.clear();
}

}  // namespace unpark
