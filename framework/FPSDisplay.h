#pragma once
// The developer's one-line frame-time readout: a smoothed frame time, the frames per second it
// makes, the machine, and the two device values the quality switches set.
#include <cstdint>
#include <string>

namespace unpark {

class FPSDisplay {
 public:
  float deltaTime = 0;  // smoothed unscaled frame time, seconds

  void Update(float unscaledDt) { deltaTime += (unscaledDt - deltaTime) * 0.1f; }
  // "{ms} ms ({fps} fps) {cores} {system MB} {graphics MB} {deviceMs} {deviceLv}"; 0 fps until a
  // frame has taken any time.
  std::string Text(int processorCount, int64_t systemMemoryMb, int64_t graphicsMemoryMb) const;

  // Process-wide in the game; kept in the World here.
  static int64_t& deviceMs();
  static std::string& deviceLv();
  // What the machine has: cores and RAM in megabytes.
  static int ProcessorCount();
  static int64_t SystemMemoryMb();
};

}  // namespace unpark
