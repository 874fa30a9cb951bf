#pragma once
// The moments of play analytics reports, called one line each where they happen (board, road,
// screens). The services layer plugs the analytics manager in; unplugged they do nothing.
#include <functional>
#include <string>

namespace unpark {

struct GameAnalytics {
  std::function<void(int mode, int level)> startLevel, finishLevel;
  std::function<void()> swipeScreen, carOut;
  std::function<void(const std::string& eventName)> send;

  static GameAnalytics& Cur();
  static void Set(GameAnalytics hooks);

  // A level was built / the results screen moves on; level counts from 1.
  static void StartLevel(int mode, int level);
  static void FinishLevel(int mode, int level);
  // A swipe that started a move.
  static void SwipeScreen();
  // A car left the lot.
  static void CarOut();
  // Any other named moment ("homeenter", "shopenter", "got_rare_item", ...).
  static void Send(const std::string& eventName);
};

}  // namespace unpark
