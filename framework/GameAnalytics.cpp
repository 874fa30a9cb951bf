/*
 * Forwards each reported moment to a callback held in the current World and skips it when that
 * callback is empty. Set replaces the whole group, so a callback left empty in the new one goes
 * quiet.
 */
#include "framework/GameAnalytics.h"

#include "engine/World.h"

namespace unpark {

GameAnalytics& GameAnalytics::Cur() { return World::Current().Get<GameAnalytics>(); }
void GameAnalytics::Set(GameAnalytics hooks) { Cur() = std::move(hooks); }

void GameAnalytics::StartLevel(int mode, int level) {
  if (auto& f = Cur().startLevel) f(mode, level);
}
void GameAnalytics::FinishLevel(int mode, int level) {
  if (auto& f = Cur().finishLevel) f(mode, level);
}
void GameAnalytics::SwipeScreen() {
  if (auto& f = Cur().swipeScreen) f();
}
void GameAnalytics::CarOut() {
  if (auto& f = Cur().carOut) f();
}
void GameAnalytics::Send(const std::string& eventName) {
  if (auto& f = Cur().send) f(eventName);
}

}  // namespace unpark
