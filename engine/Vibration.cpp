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
}  // namespace

void Vibration::Vibrate(int64_t milliseconds) {
  TheCalls().push_back({Call::Kind::Once, milliseconds, {}, -1});
  if (TheSink().vibrate) TheSink().vibrate(milliseconds);
}

void Vibration::VibratePattern(const std::vector<int64_t>& pattern, int repeat) {
  TheCalls().push_back({Call::Kind::Pattern, 0, pattern, repeat});
  if (TheSink().pattern) TheSink().pattern(pattern, repeat);
}

void Vibration::Cancel() {
  TheCalls().push_back({Call::Kind::Cancel, 0, {}, -1});
  if (TheSink().cancel) TheSink().cancel();
}

bool Vibration::HasVibrator() { return static_cast<bool>(TheSink().vibrate); }
void Vibration::SetSink(Sink sink) { TheSink() = std::move(sink); }
const std::vector<Vibration::Call>& Vibration::Calls() { return TheCalls(); }
void Vibration::ClearCalls() { TheCalls().clear(); }

}  // namespace unpark
