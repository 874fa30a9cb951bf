#pragma once
// The sound output the framework's audio part talks to. Sounds are named by asset name
// ("audio/car_run.mp3", "audio/homebgm"). The default device records every call and plays nothing
// (headless runs and tests read its log); the window back end installs a real one.
#include <deque>
#include <memory>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace unpark {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Makes a sound ready to play; false when the asset cannot be found or decoded.
  virtual bool Load(const std::string& name) = 0;
  virtual bool IsLoaded(const std::string& name) const = 0;
  // Seconds, 0 when unknown or not loaded.
  virtual float Length(const std::string& name) const = 0;
  // Plays a loaded effect; returns a stream id (> 0), or -1 when it is not loaded. `tag` (may be
  // empty) names the stream so it can be stopped; a new stream with the same tag takes it over.
  // rate: playback speed (1 = normal).
  virtual int PlayEffect(const std::string& name, const std::string& tag, float volume = 1.0f, float rate = 1.0f,
                         bool loop = false) = 0;
  virtual void StopStream(int streamId) = 0;
  // Stops the stream playing under `tag`; nothing when no stream has it.
  virtual void StopTag(const std::string& tag) = 0;
  virtual void PauseTag(const std::string& tag) = 0;
  virtual void ResumeTag(const std::string& tag) = 0;
  virtual void StopAllEffects() = 0;
  // One music track at a time; playing another replaces it.
  virtual bool PlayMusic(const std::string& name, float volume = 1.0f, bool loop = true) = 0;
  virtual void StopMusic() = 0;
  virtual bool MusicPlaying() const = 0;
  // Everything (music and effects), as when the app goes to the background.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;

  // The current World's device; a RecordingAudioDevice until another is installed.
  static AudioDevice& Get();
  // nullptr restores a fresh recording device.
  static void Install(std::unique_ptr<AudioDevice> device);
};

struct AudioCall {
  std::string op;  // "load", "play", "stop", "stopTag", "pauseTag", "resumeTag", "stopAll",
                   // "music", "stopMusic", "pauseAll", "resumeAll"
  std::string name;
  std::string tag;
  float volume = 1;
  float rate = 1;
  bool loop = false;
  int stream = 0;
  bool ok = true;  // load found the asset / play had it loaded
};

// Plays nothing. A sound "loads" when its asset resolves under the assets root (as given, or with
// .mp3 .ogg .wav); its length is `defaultLength` unless set.
class RecordingAudioDevice final : public AudioDevice {
 public:
  bool Load(const std::string& name) override;
  bool IsLoaded(const std::string& name) const override;
  float Length(const std::string& name) const override;
  int PlayEffect(const std::string& name, const std::string& tag, float volume, float rate, bool loop) override;
  void StopStream(int streamId) override;
  void StopTag(const std::string& tag) override;
  void PauseTag(const std::string& tag) override;
  void ResumeTag(const std::string& tag) override;
  void StopAllEffects() override;
  bool PlayMusic(const std::string& name, float volume, bool loop) override;
  void StopMusic() override;
  bool MusicPlaying() const override { return !music_.empty() && !paused_; }
  void PauseAll() override;
  void ResumeAll() override;

  // Tests: treat a name as present without a file, give it a length.
  void Provide(const std::string& name, float lengthSeconds = 0);
  float defaultLength = 1.0f;

  // The latest kCallLimit calls: the device runs for the whole of a headless or silent game, so
  // it must not keep every call for ever.
  static constexpr size_t kCallLimit = 4096;
  static constexpr size_t kStreamLimit = 256;
  std::deque<AudioCall> calls;
  // The calls with that op, in order.
  std::vector<AudioCall> Calls(const std::string& op) const;
  // Streams started and not stopped (a once-effect is not ended by time here). A deque: when full,
  // the oldest once-effect, nearly always the first, goes on every play.
  struct Stream {
    int id;
    std::string name, tag;
    bool loop, paused;
  };
  std::deque<Stream> streams;
  const std::string& music() const { return music_; }

 private:
  struct Sound {
    std::string name;
    float length;
  };
  std::vector<Sound> loaded_, provided_;
  std::string music_;
  bool paused_ = false;
  void Record(AudioCall c);
  int nextStream_ = 1;
  // How many streams carry each tag: a stop or play by a tag that no stream carries (most of them)
  // does not walk the streams.
  std::unordered_map<std::string, int> tagged_;
  void EraseStreams(const std::function<bool(const Stream&)>& match);
  void Untag(const Stream& s);
};

}  // namespace unpark
