/*
 * Each request is logged in the current World, then passed to the matching sink callback if one is
 * set; sink and log share one World slot, so a World must be current.
 */
#include "engine/Vibration.h"

#include "engine/World.h"

namespace unpark {
namespace {
struct VibrationState {
  Vibration::Sink sink;
  std::vector<Vibration::Call> calls;
};
Vibration::Sink& TheSink() { return World::Current().Get<VibrationState>().sink; }
std::vector<Vibration::Call>& TheCalls() { return World::Current().Get<VibrationState>().calls; }

void Record(Vibration::Call c) {
  // With a limit of 1024, the 2049th call finds 2048 entries, drops the oldest 1024 and leaves
  // 1025 after the append.
  auto& calls = TheCalls();
  // Dropping the older half at a time keeps the cost per call constant.
  if (calls.size() >= 2 * Vibration::kCallLimit)
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(Vibration::kCallLimit));
  calls.push_back(std::move(c));
}
}  // namespace

void Vibration::Vibrate(int64_t milliseconds) {
  Record({Call::Kind::Once, milliseconds, {}, -1});
  if (TheSink().vibrate) TheSink().vibrate(milliseconds);
}

void Vibration::VibratePattern(const std::vector<int64_t>& pattern, int repeat) {
  Record({Call::Kind::Pattern, 0, pattern, repeat});
  if (TheSink().pattern) TheSink().pattern(pattern, repeat);
}

void Vibration::Cancel() {
  Record({Call::Kind::Cancel, 0, {}, -1});
  if (TheSink().cancel) TheSink().cancel();
}

// Looks at the `vibrate` callback alone: a sink that sets just `pattern` or `cancel` still counts
// as no vibrator.
bool Vibration::HasVibrator() { return static_cast<bool>(TheSink().vibrate); }
void Vibration::SetSink(Sink sink) { TheSink() = std::move(sink); }
const std::vector<Vibration::Call>& Vibration::Calls() { return TheCalls(); }
void Vibration::ClearCalls() { TheCalls().clear(); }

}  // namespace unpark
