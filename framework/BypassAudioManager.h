#pragma once
// The low-latency effect player: effects are registered once (decoded ahead of time by the audio
// device), then played by sound id; a tag names the latest stream started under it for 10 s, so
// that a spinning slot machine or a running car can be stopped. Registration is handed to a worker
// and comes back to the main thread; completion is noticed by a per-frame polling timer.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Component.h"
#include "framework/MonoSingleton.h"

namespace unpark {

class BypassAudioManager : public MonoSingleton<BypassAudioManager> {
 public:
  static constexpr const char* kTypeName = "BypassAudioManager";
  static constexpr float kTagLifetime = 10.0f;
  // The effects registered at start-up, in registration order.
  static const std::vector<std::string>& EffectNames();
  // Whether a low-latency player is there. Without one every player call does nothing and the
  // loads call back at once (as on a platform that has no such player).
  static void SetPlayerPresent(bool present);
  static bool PlayerPresent();
  // The sound file of an effect name: "audio/" + name + ".mp3".
  static std::string FilePath(const std::string& name) { return "audio/" + name + ".mp3"; }

  // Registers the 17 effects in three batches and calls func once all are registered.
  void Load(std::function<void()> func);
  // Registers the files not registered (nor being registered) yet, then calls func.
  void LoadFiles(const std::vector<std::string>& files, std::function<void()> func);
  void PLay(const std::string& file, bool loop, const std::string& tag);
  void Stop(const std::string& tag);
  void Pause(const std::string& tag);
  void Resume(const std::string& tag);
  // Plays a registered id directly; returns the stream id, -1 on failure (logged).
  int PlaySound(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate);

  void OnDestroy() override;

  std::map<std::string, int> audioInfos;  // effect name -> sound id
  std::map<std::string, int> _playInfos;  // tag -> latest stream id under it

 private:
  // Main thread: registers one effect with the device.
  void _Register(const std::string& name);
  // Hands the names to a worker, which queues their registration back to the main thread.
  void _QueueRegistration(std::vector<std::string> names);
  void _WhenRegistered(std::set<std::string> names, std::function<void()> func);
  int _PlayTagged(int soundId, bool loop, const std::string& tag);

  std::map<int, std::string> _soundFiles;  // sound id -> device sound name
  std::set<std::string> _pending;          // handed to a worker, not yet registered
  int _nextSoundId = 1;
};

// One preset effect on a node: plays through the manager with its own volume, priority and rate.
class BypassAudioSource : public Behaviour {
 public:
  static constexpr float kMinRate = 0.5f;
  static constexpr float kMaxRate = 2.0f;
  std::string TypeName() const override { return "BypassAudioSource"; }
  void Start() override;
  // Clamps m_rate into [0.5, 2] (keeping the clamped value) and plays; returns the stream id.
  int Play();

  BypassAudioManager* m_bypassAudioManager = nullptr;  // none: the singleton
  std::string m_audioFile;                             // effect name
  int m_priority = 1;
  float m_volume = 1;
  float m_rate = 1;
  bool m_playOnAwake = false;
  bool m_loop = false;
  int m_soundId = 0;  // 0: taken from the registration of m_audioFile
};

}  // namespace unpark
