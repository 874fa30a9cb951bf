#pragma once
// What the result window decides once it has closed, apart from any widget: the next level (with
// the boss and big-car slots), the stored challenge result and the way back to the challenge list.
#include <string>

#include "tables/EmLvType.h"

namespace unpark {

class UserData;

class ResultFlow {
 public:
  static constexpr const char* kBossUI = "prefabs/bosslvui";
  static constexpr const char* kBigcarUI = "prefabs/bigcarlvui";
  static constexpr const char* kDifficultyUI = "prefabs/difficultyui";

  enum class Offer { None, Boss, Bigcar };
  struct Next {
    Offer offer = Offer::None;  // the special level offered instead of starting a level
    int offerLv = -1;           // its level number, -1 when its map does not exist
    bool startGame = false;     // "start_game" was sent
    bool lastLevel = false;     // every ordinary level is done; the last one is played again
  };

  // Moves the record on after a level (window already closed): tutorial end, analytics, the next
  // level or an offer, "start_game" and "syncdata".
  static Next NextLevel(bool win);
  // The decision alone, on a record, with no events: what NextLevel does to it.
  static Next Decide(UserData& u, bool win);
  // Which special level, if any, comes after ordinary level `lv` (0-based, already advanced).
  static Offer SlotAfter(int lv);
  // Stores a challenge result: pays the first clear's coins, counts the pass, keeps the best stars.
  // Returns the coins paid.
  static int StoreChallenge(UserData& u, int curstar);
  // Slides in the challenge list; while it does not ship, goes back to the ordinary levels.
  static void OpenChallengeList();
  static Next& Last();
};

}  // namespace unpark
