#pragma once
// For the gallery's defeat: a player that loses the level in front on purpose, by flicking cars
// into whatever blocks them until the moves run out, through real pointer events.
#include <cstdint>

#include "engine/Math.h"

namespace unpark {

class GalleryLoser {
 public:
  // Once after each engine step.
  void Tick();

 private:
  int64_t frame_ = 0;
  int64_t busyUntil_ = 0;
  int turn_ = 0;
  int step_ = 0;  // 1: the drag's move is next, 2: its lift
  Vec2 to_;
};

}  // namespace unpark
