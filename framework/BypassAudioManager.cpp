#include "framework/BypassAudioManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/AudioAssets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "framework/Dispatcher.h"
#include "framework/UIBase.h"

namespace unpark {
namespace {
struct PlayerPresence {
  bool present = true;
};
bool& Present() { return World::Current().Get<PlayerPresence>().present; }
}  // namespace

const std::vector<std::string>& BypassAudioManager::EffectNames() {
  static const std::vector<std::string> names = {
      "car_collider", "car_run",  "click",       "get_item",  "out_gate_pole", "out_horn",
      "role_collider", "slot_end", "slot_start", "win",       "get_coin",      "lv_generate",
      "gachalose",    "gachawin", "levelcoin",   "levelitem", "homeUpgrade"};
  return names;
}

void BypassAudioManager::SetPlayerPresent(bool present) { Present() = present; }
bool BypassAudioManager::PlayerPresent() { return Present(); }

void BypassAudioManager::Load(std::function<void()> func) {
  if (!PlayerPresent()) {
    if (func) func();
    return;
  }
  const auto& names = EffectNames();
  std::set<std::string> all(names.begin(), names.end());
  // Batches of six, six and five, so no single job holds the main thread long.
  for (size_t i = 0; i < names.size(); i += 6) {
    std::vector<std::string> batch(names.begin() + static_cast<long>(i),
                                   names.begin() + static_cast<long>(std::min(names.size(), i + 6)));
    for (const auto& n : batch) _pending.insert(n);
    _QueueRegistration(std::move(batch));
  }
  _WhenRegistered(std::move(all), std::move(func));
}

void BypassAudioManager::LoadFiles(const std::vector<std::string>& files, std::function<void()> func) {
  if (!PlayerPresent()) {
    if (func) func();
    return;
  }
  std::set<std::string> wanted;
  for (const auto& f : files) {
    wanted.insert(f);
    if (audioInfos.count(f) || _pending.count(f)) continue;
    _pending.insert(f);
    _QueueRegistration({f});
  }
  _WhenRegistered(std::move(wanted), std::move(func));
}

void BypassAudioManager::_QueueRegistration(std::vector<std::string> names) {
  CompRef<BypassAudioManager> self(this);
  Dispatcher::RunOnWorker([self, names = std::move(names)]() {
    Dispatcher::QueueOnMain([self, names]() {
      BypassAudioManager* m = self.get();
      if (!m) return;
      for (const auto& n : names) m->_Register(n);
    });
  });
}

void BypassAudioManager::_Register(const std::string& name) {
  _pending.erase(name);
  if (audioInfos.count(name)) Log::Error("Err(handled): Audio Infos ContainsKey: " + name);
  std::string sound = AudioAssets::Canonical(FilePath(name));
  int id = -1;
  if (AudioDevice::Get().Load(sound)) {
    id = _nextSoundId++;
    _soundFiles[id] = sound;
  } else {
    // Still recorded, so that whoever waits for it is not left waiting; playing it then fails
    // with the usual warning.
    // The game names sounds as .mp3; the file that failed is whatever the name resolved to.
    auto file = AudioAssets::Resolve(sound);
    Log::Error("BypassAudioManager: cannot load " + (file ? *file : FilePath(name) + " (not packaged)"));
  }
  audioInfos[name] = id;
}

// Polled every frame: done when every requested name has been registered. (A count of entries
// could be reached by other names first, or never when names were registered already.)
void BypassAudioManager::_WhenRegistered(std::set<std::string> names, std::function<void()> func) {
  struct Wait {
    int32_t id = 0;
    bool fired = false;
  };
  auto wait = std::make_shared<Wait>();
  auto check = [this, names = std::move(names), func = std::move(func), wait]() {
    // A period-0 timer also runs as it is added; the callers expect their callback later.
    if (wait->fired || wait->id == 0) return;
    for (const auto& n : names)
      if (!audioInfos.count(n)) return;
    wait->fired = true;
    if (wait->id) UIBase::DelTime(Owner(this), wait->id);
    if (func) func();
  };
  wait->id = UIBase::AddTime(std::move(check), 0, Owner(this), "BypassAudioManager_load", true, false);
}

void BypassAudioManager::PLay(const std::string& file, bool loop, const std::string& tag) {
  if (!PlayerPresent()) return;
  auto it = audioInfos.find(file);
  if (it == audioInfos.end()) {
    // Registered first, then played; the tag is kept so that a looping sound stays stoppable.
    LoadFiles({file}, [this, file, loop, tag]() {
      if (audioInfos.count(file)) PLay(file, loop, tag);
    });
    return;
  }
  _PlayTagged(it->second, loop, tag);
}

int BypassAudioManager::_PlayTagged(int soundId, bool loop, const std::string& tag) {
  auto f = _soundFiles.find(soundId);
  int stream = f == _soundFiles.end() ? -1 : AudioDevice::Get().PlayEffect(f->second, tag, 1.0f, 1.0f, loop);
  if (stream == -1) {
    Log::Error("PlaySound id=" + std::to_string(soundId) + " failed");
    return -1;
  }
  if (!tag.empty()) {
    _playInfos[tag] = stream;
    // Forgotten later, unless a newer stream has taken the tag over by then.
    UIBase::AddTimeOnce(
        [self = CompRef<BypassAudioManager>(this), tag, stream]() {
          BypassAudioManager* m = self.get();
          if (!m) return;
          auto p = m->_playInfos.find(tag);
          if (p != m->_playInfos.end() && p->second == stream) m->_playInfos.erase(p);
        },
        kTagLifetime, nullptr);
  }
  return stream;
}

void BypassAudioManager::Stop(const std::string& tag) {
  if (!PlayerPresent()) return;
  auto it = _playInfos.find(tag);
  if (it == _playInfos.end()) return;
  AudioDevice::Get().StopStream(it->second);
  _playInfos.erase(it);
}

void BypassAudioManager::Pause(const std::string& tag) {
  if (PlayerPresent() && _playInfos.count(tag)) AudioDevice::Get().PauseTag(tag);
}

void BypassAudioManager::Resume(const std::string& tag) {
  if (PlayerPresent() && _playInfos.count(tag)) AudioDevice::Get().ResumeTag(tag);
}

int BypassAudioManager::PlaySound(int soundId, float leftVolume, float rightVolume, int /*priority*/, int loop,
                                  float rate) {
  if (!PlayerPresent()) return -1;
  auto f = _soundFiles.find(soundId);
  // One output level; the mixer has no per-side volume for a single effect.
  float volume = (leftVolume + rightVolume) * 0.5f;
  int stream = f == _soundFiles.end() ? -1 : AudioDevice::Get().PlayEffect(f->second, "", volume, rate, loop != 0);
  if (stream == -1) Log::Error("PlaySound id=" + std::to_string(soundId) + " failed");
  return stream;
}

void BypassAudioManager::OnDestroy() {
  if (!PlayerPresent()) return;
  Log::Info("Shutting down SoundPool");
  AudioDevice::Get().StopAllEffects();
  audioInfos.clear();
  _playInfos.clear();
  _soundFiles.clear();
}

void BypassAudioSource::Start() {
  if (m_playOnAwake) Play();
}

int BypassAudioSource::Play() {
  m_rate = std::isnan(m_rate) ? 1.0f : std::clamp(m_rate, kMinRate, kMaxRate);
  BypassAudioManager* m = m_bypassAudioManager ? m_bypassAudioManager : BypassAudioManager::Ins();
  int id = m_soundId;
  if (id == 0) {
    auto it = m->audioInfos.find(m_audioFile);
    id = it == m->audioInfos.end() ? -1 : it->second;
  }
  return m->PlaySound(id, m_volume, m_volume, m_priority, m_loop ? -1 : 0, m_rate);
}

}  // namespace unpark
