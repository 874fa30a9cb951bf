#include "services/StartupServices.h"

#include "progress/startup/StartupLoads.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/GameAnalyticsService.h"

namespace unpark {

void StartupServices::Install(std::function<void()> noviceInit) {
  StartupHooks& h = StartupLoads::Hooks();
  h.analyticsInit = [] { AnalyticsManager::Ins()->Init(); };
  h.oneLoginTime = [](int64_t ms) { AnalyticsManager::Ins()->OneLoginTime(ms); };
  h.managers.clear();
  if (noviceInit) h.managers.emplace_back("NoviceManager", std::move(noviceInit));
  h.managers.emplace_back("AdManager", [] { AdManager::Ins()->Init(); });
  // The vibrator needs no start-up off the phone; its manager joins here once it exists.
  h.managers.emplace_back("GameAnalyticsService", [] { GameAnalyticsService::Init(); });
}

}  // namespace unpark
