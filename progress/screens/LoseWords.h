#pragma once
// What the defeat window says: a cheer that fits how near the player came, the reason the level
// ended, and how many cars were left. Text keys of the language table; the window localises them.
#include <string>

namespace unpark {

struct LoseWords {
  std::string cheer;   // "" when there is nothing to cheer about the distance
  std::string reason;  // "" for an ending without its own words
  int carsLeft = -1;   // shown as "N cars left" when above 0
};

// `loseType`: 0 an accident, 1 out of moves, 2 out of time; `carsLeft` -1 when unknown.
LoseWords PickLoseWords(int loseType, int carsLeft);

}  // namespace unpark
