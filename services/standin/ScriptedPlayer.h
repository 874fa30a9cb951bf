#pragma once
// The tester's player for what autoplay does not do itself: on the levels the script names it
// presses the in-level skip button, so a rewarded ad is asked for where a player would ask.
namespace unpark {

class ScriptedPlayer {
 public:
  // A level was built; mode and level as the analytics events count them.
  static void OnLevelStart(int mode, int level);
};

}  // namespace unpark
