/*
 * Fills the behaviour registry with a factory for each name, so that a behaviour can be created
 * from a string; each call of a factory builds a new component.
 */
#include "framework/ui/RegisterFrameworkUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/ui/CoinbarUI.h"
#include "framework/ui/HintUI.h"
#include "framework/ui/LanguageUI.h"
#include "framework/ui/NewButton.h"
#include "framework/ui/SettingUI.h"

namespace unpark {

void RegisterFrameworkUI() {
  // The keys are literals of their own, not the kTypeName constants, so changing a class's type
  // name does not change the name used here.
  UIBehaviourRegistry::Register("NewButton", [] { return std::make_unique<NewButton>(); });
  UIBehaviourRegistry::Register("HintUI", [] { return std::make_unique<HintUI>(); });
  UIBehaviourRegistry::Register("SettingUI", [] { return std::make_unique<SettingUI>(); });
  UIBehaviourRegistry::Register("LanguageUI", [] { return std::make_unique<LanguageUI>(); });
  // One bar behaviour, three amounts: a template names the one it shows.
  UIBehaviourRegistry::Register("CoinbarUI", [] { return std::make_unique<CoinbarUI>("coin"); });
  UIBehaviourRegistry::Register("TicketbarUI", [] { return std::make_unique<CoinbarUI>("ticket"); });
  UIBehaviourRegistry::Register("SockbarUI", [] { return std::make_unique<CoinbarUI>("sock"); });
}

}  // namespace unpark
