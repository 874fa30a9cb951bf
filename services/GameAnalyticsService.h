#pragma once
// The game-analytics service is only started; the game sends it nothing itself.
namespace unpark {

class GameAnalyticsService {
 public:
  static void Init();
};

}  // namespace unpark
