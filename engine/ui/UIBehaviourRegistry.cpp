#include "engine/ui/UIBehaviourRegistry.h"

#include <map>

namespace unpark {
namespace {
std::map<std::string, UIBehaviourRegistry::Factory, std::less<>>& Map() {
  static std::map<std::string, UIBehaviourRegistry::Factory, std::less<>> m;
  return m;
}
}  // namespace

void UIBehaviourRegistry::Register(const std::string& name, Factory factory) { Map()[name] = std::move(factory); }

bool UIBehaviourRegistry::Has(std::string_view name) { return Map().find(name) != Map().end(); }

std::unique_ptr<Component> UIBehaviourRegistry::Create(std::string_view name) {
  auto it = Map().find(name);
  if (it == Map().end() || !it->second) return nullptr;
  return it->second();
}

void UIBehaviourRegistry::Unregister(const std::string& name) { Map().erase(name); }
void UIBehaviourRegistry::Clear() { Map().clear(); }

}  // namespace unpark
