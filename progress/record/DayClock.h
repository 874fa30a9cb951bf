#pragma once
// Calendar days for the player record. A day is a UTC calendar day everywhere (daily reset, slot
// price, sign-in), so the answer does not depend on the device's time zone and a restart after a
// zone change can never grant a second reset on the same day. "Now" comes from the engine's
// injectable wall clock.
#include <cstdint>

#include "engine/Clock.h"

namespace unpark {

class DayClock {
 public:
  static constexpr int64_t kDayMs = 86400000;

  static int64_t NowMs() { return Clock::NowMs(); }
  // Days since 1970-01-01 UTC; floors, so stamps before 1970 fall on earlier days.
  static int64_t UtcDay(int64_t ms) { return ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs); }
  static bool IsSameDay(int64_t t0, int64_t t1) { return UtcDay(t0) == UtcDay(t1); }
  // True when the UTC day of `now` comes after the UTC day of `then`.
  static bool IsLaterDay(int64_t now, int64_t then) { return UtcDay(now) > UtcDay(then); }
};

}  // namespace unpark
