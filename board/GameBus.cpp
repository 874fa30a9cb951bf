/*
 * Keeps the event log and the set of sounds already tried in the current World, and passes sound
 * and vibration calls on to the engine. Send records an event before delivering it, so an event
 * sent from inside a handler is logged after the one that caused it.
 */
#include "board/GameBus.h"

#include <set>

#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/Vibration.h"
#include "engine/World.h"

namespace unpark {

namespace {
struct BusLog {
  bool on = false;
  std::vector<SentEvent> sent;
  std::set<std::string> triedSounds;
};
BusLog& L() { return World::Current().Get<BusLog>(); }
}  // namespace

void GameBus::SetRecording(bool on) { L().on = on; }
// Refers to the live log, not a snapshot: later sends grow it and ClearSent empties it.
const std::vector<SentEvent>& GameBus::Sent() { return L().sent; }
void GameBus::ClearSent() { L().sent.clear(); }

void GameBus::Record(const std::string& name, const EventArgs& args) {
  if (L().on) L().sent.push_back({Time::frameCount(), name, args});
}

void GameBus::PlaySound(const std::string& name, const std::string& tag) {
  AudioDevice& dev = AudioDevice::Get();
  std::string asset = "audio/" + name;
  // A sound that is not there is looked for once, not on every play.
  if (!dev.IsLoaded(asset) && L().triedSounds.insert(asset).second) dev.Load(asset);
  dev.PlayEffect(asset, tag);
}

void GameBus::StopSoundTag(const std::string& tag) { AudioDevice::Get().StopTag(tag); }

void GameBus::Vibrate(int64_t ms) { Vibration::Vibrate(ms); }

}  // namespace unpark
