#pragma once
// The window manager and asset loader. For now it is the home of the frame-timer wrappers, which
// are the game's only way to schedule work; the owner defaults to the UIBase instance where noted.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/MonoSingleton.h"
#include "framework/Owner.h"

namespace unpark {

class UIBase : public MonoSingleton<UIBase> {
 public:
  static constexpr const char* kTypeName = "UIBase";

  // With bRepeat false, a second timer of the same name on the same owner is refused (returns 0).
  static int32_t AddTime(std::function<void()> func, float time, Owner obj, const std::string& name = "",
                         bool bRepeat = false, bool once = false);
  static int32_t AddTimeOnce(std::function<void()> func, float time, Owner obj = nullptr,
                             const std::string& name = "");
  // Calls func with 0 at once, then the fraction of `time` elapsed each frame, and exactly 1 last.
  static int32_t AddTimePr(std::function<void(float)> func, float time, Owner obj = nullptr,
                           const std::string& name = "");
  static void DelTime(Owner obj, const std::string& name);
  static void DelTime(Owner obj, int32_t timeid);
  static void DelTimeAll(Owner obj);

  // --- audio ---
  // A loaded sound, as the audio device knows it.
  struct AudioClip {
    std::string name;  // device name ("audio/click")
    float length = 0;  // seconds
  };
  // Effects by name ("car_run"), once, when the sound setting is on; `tag` (may be empty) names
  // the sound so that DelSoundAll can stop it.
  static void PlaySound(const std::string& path, const std::string& tag = "");
  static void _PlayAudio(const std::string& path, bool loop, const std::string& tag);
  // The home music ("audio/homebgm"; the arguments do not choose the track), when the music
  // setting is on. Exactly one track plays however often this is called; DelMusic stops it.
  static void PlayMusic(const std::string& path = "", const std::string& tag = "");
  static void DelMusic();
  static void DelSoundAll(const std::string& tag);
  // Loads a sound through the audio device on the next frame of `mono` (none: UIBase), then calls
  // func with the clip, or with none when the file is missing.
  static void LoadStreamingAsync(const std::string& path, std::function<void(const AudioClip*)> func,
                                 Owner mono = nullptr);
  std::vector<NodeRef> _audios;      // effect nodes playing (engine-audio path)
  bool _playmusic = false;           // music requested and not stopped since
  std::vector<AudioClip> _mAudio;    // loaded clips, few enough to search in order
  int _musicRequest = 0;             // bumped by every PlayMusic and DelMusic: a stale load is ignored
  NodeRef _musicNode;                // the playing track's node
  // --- end audio ---
};

}  // namespace unpark
