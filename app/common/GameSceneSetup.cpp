/*
 * Points the level screens' hooks at the managers and leaves the scene builder in the current
 * World, which must therefore be the one the game starts in. Each hook looks its manager up when
 * called, not at installation.
 */
#include "app/common/GameSceneSetup.h"

#include "app/common/AppSetup.h"
#include "features/NoviceManager.h"
#include "progress/screens/GameScene.h"
#include "progress/screens/GameUIServices.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"

namespace unpark {

void InstallGameScene() {
  GameUIServices s;
  s.runAd = [](EmAdType type, std::function<void()> funCl) { AdManager::Ins()->RunAd(type, std::move(funCl)); };
  s.initAd = [] { AdManager::Ins()->InitAd(); };
  s.sendEvent = [](const std::string& name) { AnalyticsManager::Ins()->SendEvent(name); };
  s.isNovice = [](int32_t step) { return NoviceManager::Ins()->IsNovice(step); };
  GameUIServices::Set(std::move(s));
  AppSetup::SetGameSceneBuilder(&BuildGameScene);
}

}  // namespace unpark
