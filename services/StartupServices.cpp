/*
 * Wires the game's hooks to the services behind them. Install starts the services, then fills two
 * hook sets: the level and input events that go to analytics, and the list of managers the
 * start-up scene runs. Nothing in that list runs here; each entry is only stored.
 */
#include "services/StartupServices.h"

#include "framework/GameAnalytics.h"
#include "progress/startup/StartupLoads.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/GameAnalyticsService.h"
#include "services/Services.h"
#include "services/standin/ScriptedPlayer.h"

namespace unpark {

void StartupServices::Install(std::function<void()> noviceInit) {
  Services::Start();
  GameAnalytics hooks;
  hooks.startLevel = [](int mode, int level) {
    AnalyticsManager::Ins()->StartLevel(mode, level);
    // Comes after the analytics call, so the level start is reported before a scripted skip is
    // scheduled.
    ScriptedPlayer::OnLevelStart(mode, level);
  };
  hooks.finishLevel = [](int mode, int level) { AnalyticsManager::Ins()->FinishLevel(mode, level); };
  hooks.swipeScreen = [] { AnalyticsManager::Ins()->SwipeScreen(); };
  hooks.carOut = [] { AnalyticsManager::Ins()->Onelvoutcar(); };
  hooks.send = [](const std::string& name) { AnalyticsManager::Ins()->SendEvent(name); };
  GameAnalytics::Set(std::move(hooks));
  StartupHooks& h = StartupLoads::Hooks();
  h.analyticsInit = [] { AnalyticsManager::Ins()->Init(); };
  h.oneLoginTime = [](int64_t ms) { AnalyticsManager::Ins()->OneLoginTime(ms); };
  // Emptied first, so a second Install does not list a manager twice.
  h.managers.clear();
  // An empty function is left out, since calling it would throw.
  if (noviceInit) h.managers.emplace_back("NoviceManager", std::move(noviceInit));
  h.managers.emplace_back("AdManager", [] { AdManager::Ins()->Init(); });
  // The vibrator needs no start-up off the phone; its manager joins here once it exists.
  h.managers.emplace_back("GameAnalyticsService", [] { GameAnalyticsService::Init(); });
}

}  // namespace unpark
