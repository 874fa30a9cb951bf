#pragma once
// What follows the result window once it has closed: the record moves on to the next level (the
// decision is rules::NextLevel), then the offer of a special level, "start_game" and "syncdata"; or
// the way back to the challenge list.
#include <string>

#include "progress/rules/ResultRules.h"

namespace unpark {

class ResultFlow {
 public:
  static constexpr const char* kBossUI = "prefabs/bosslvui";
  static constexpr const char* kBigcarUI = "prefabs/bigcarlvui";
  static constexpr const char* kDifficultyUI = "prefabs/difficultyui";

  using Offer = rules::Offer;
  using Next = rules::Next;  // startGame: "start_game" was sent

  // Moves the record on after a level (window already closed): tutorial end, analytics, the next
  // level or an offer, "start_game" and "syncdata".
  static Next NextLevel(bool win);
  // Slides in the challenge list; while it does not ship, goes back to the ordinary levels.
  static void OpenChallengeList();
  static Next& Last();
};

}  // namespace unpark
