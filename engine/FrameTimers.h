#pragma once
// The frame timers of one World: every Timer component in order of creation, and the counter their
// entries take ids from (from 1, never reused within the World).
#include <cstdint>
#include <vector>

#include "engine/Node.h"

namespace unpark {

class Timer;

class FrameTimers {
 public:
  // Advances every live timer whose owner is active, once per frame.
  void Update(float dt);
  int32_t NextId() { return ++lastId_; }

 private:
  friend class Timer;
  std::vector<Timer*> all_;
  std::vector<CompRef<Timer>> live_;  // Update's list, kept so a frame allocates nothing
  int32_t lastId_ = 0;
};

}  // namespace unpark
