/*
 * Passes vibration requests to the engine only while the player's setting, read anew at each call,
 * is on.
 */
#include "framework/ui/Vibrate.h"

#include "engine/Vibration.h"
#include "framework/Wallet.h"

namespace unpark {

void Vibrate::DoVibrate(int64_t milliseconds) {
  if (!PlayerSettings::Get(PlayerSettings::Key::Vibration)) return;
  Vibration::Vibrate(milliseconds);
}

void Vibrate::DoVibrate(const std::vector<int64_t>& pattern, int repeat) {
  if (!PlayerSettings::Get(PlayerSettings::Key::Vibration)) return;
  Vibration::VibratePattern(pattern, repeat);
}

// Not tied to the setting, so a vibration begun before the switch went off can still be stopped.
void Vibrate::CancelVibrate() { Vibration::Cancel(); }
bool Vibrate::HasVibrate() const { return Vibration::HasVibrator(); }

}  // namespace unpark
