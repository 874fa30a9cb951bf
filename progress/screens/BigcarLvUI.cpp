/*
 * Registers a factory under the type name, from which the big-car offer is created.
 */
#include "progress/screens/BigcarLvUI.h"

#include "engine/ui/UIBehaviourRegistry.h"

namespace unpark {

void BigcarLvUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<BigcarLvUI>(); });
}

}  // namespace unpark
