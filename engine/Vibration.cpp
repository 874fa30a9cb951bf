#include "engine/Vibration.h"

namespace unpark {
namespace {
Vibration::Sink& TheSink() {
  static Vibration::Sink s;
  return s;
}
std::vector<Vibration::Call>& TheCalls() {
  static std::vector<Vibration::Call> c;
  return c;
}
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
