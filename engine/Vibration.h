#pragma once
// Short vibrations. Without a device the calls are only recorded (tests read the log); a platform
// back end may install a sink that drives real hardware.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace unpark {

class Vibration {
 public:
  static void Vibrate(int64_t milliseconds);
  // On/off durations in ms; repeat = index to loop from, -1 = once.
  static void VibratePattern(const std::vector<int64_t>& pattern, int repeat = -1);
  static void Cancel();
  static bool HasVibrator();

  struct Sink {
    std::function<void(int64_t)> vibrate;
    std::function<void(const std::vector<int64_t>&, int)> pattern;
    std::function<void()> cancel;
  };
  // An empty sink (the default) means no vibrator.
  static void SetSink(Sink sink);

  struct Call {
    enum class Kind { Once, Pattern, Cancel } kind = Kind::Once;
    int64_t ms = 0;                // Once
    std::vector<int64_t> pattern;  // Pattern
    int repeat = -1;
  };
  // The latest calls, in order, whether or not a vibrator is there: at least the last kCallLimit
  // (a whole headless run vibrates at every bump, so the log must not keep every call for ever).
  static constexpr size_t kCallLimit = 1024;
  static const std::vector<Call>& Calls();
  static void ClearCalls();
};

}  // namespace unpark
