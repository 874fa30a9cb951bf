/*
 * Static front for hooks kept in one GameUIServices per World, which Set replaces as a whole.
 * Every call looks its hook up afresh, so hooks may be plugged in at any time.
 */
#include "progress/screens/GameUIServices.h"
#include "engine/World.h"
#include "framework/GameAnalytics.h"

namespace unpark {

GameUIServices& GameUIServices::Cur() {
  return World::Current().Get<GameUIServices>();
}

void GameUIServices::Set(GameUIServices s) { Cur() = std::move(s); }

void GameUIServices::RunAd(EmAdType type, std::function<void()> funCl) {
  if (auto& f = Cur().runAd) return f(type, std::move(funCl));
  // Without a hook a banner never calls back, since it has no closing moment to report.
  if (type != EmAdType::BANNER && funCl) funCl();
}

void GameUIServices::InitAd() {
  if (auto& f = Cur().initAd) f();
}

void GameUIServices::SendEvent(const std::string& eventName) {
  if (auto& f = Cur().sendEvent) f(eventName);
}

bool GameUIServices::IsNovice(int32_t step) {
  auto& f = Cur().isNovice;
  return f ? f(step) : false;
}

void GameUIServices::FinishLevel(int mode, int level) {
  GameAnalytics::FinishLevel(mode, level);
}

void GameUIServices::ClickGotBtn(int level, int type) {
  // Only the first levels are worth a funnel.
  if (level > 8) return;
  // Level 3 with type 1 sends "settlement3_a"; other types end in "n".
  SendEvent("settlement" + std::to_string(level) + "_" + (type == 1 ? "a" : "n"));
}

}  // namespace unpark
