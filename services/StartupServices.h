#pragma once
// Hands the start-up scene the services it starts: analytics before the record, the load time
// once the loads are done, and the managers that need no loading once the loads began.
#include <functional>

namespace unpark {

class StartupServices {
 public:
  // Replaces the start-up hooks. The tutorial lives in a layer beside this one, so its Init comes
  // in from the caller; it starts first, then ads, then the game-analytics service.
  static void Install(std::function<void()> noviceInit = {});
};

}  // namespace unpark
