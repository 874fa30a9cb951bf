#pragma once
// Short vibrations when the player's vibration switch is on. Without a vibrator (the desktop) the
// engine only records the calls.
#include <cstdint>
#include <vector>

#include "framework/MonoSingleton.h"

namespace unpark {

class Vibrate final : public MonoSingleton<Vibrate> {
 public:
  static constexpr const char* kTypeName = "Vibrate";
  // The engine's vibration back end is ready on its own; kept for the start-up sequence.
  void Init() {}
  void DoVibrate(int64_t milliseconds);
  void DoVibrate(const std::vector<int64_t>& pattern, int repeat);
  void CancelVibrate();
  bool HasVibrate() const;
};

}  // namespace unpark
