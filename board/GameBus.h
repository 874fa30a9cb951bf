#pragma once
// How the level controller reaches the rest of the game: bus events, sounds and vibration. Every
// event it sends passes here, so a tool can keep a log of them in order.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/LocalEvent.h"

namespace unpark {

struct SentEvent {
  int64_t frame = 0;
  std::string name;
  EventArgs args;
};

class GameBus {
 public:
  template <typename... A>
  static void Send(const std::string& eventName, A&&... args) {
    EventArgs list{MakeEventArg(std::forward<A>(args))...};
    Record(eventName, list);
    LocalEvent::SendArgs(eventName, list);
  }
  // Starts (or stops) keeping a log of the events sent.
  static void SetRecording(bool on);
  static const std::vector<SentEvent>& Sent();
  static void ClearSent();

  // "car_run" → the sound asset "audio/car_run"; tag names the stream so it can be stopped.
  static void PlaySound(const std::string& name, const std::string& tag = "");
  static void StopSoundTag(const std::string& tag);
  static void Vibrate(int64_t ms);

 private:
  static void Record(const std::string& name, const EventArgs& args);
};

}  // namespace unpark
