/*
 * Plays effects and music through SDL_mixer, with both kept in maps by canonical name. An effect
 * has to be loaded before it can be played, while music is opened on its first play. Each play
 * gets a new stream id, recorded against the mixer channel it landed on; a tag leads to an id and
 * the id to a channel. Nothing is told when a sound ends: the lookup asks the mixer instead, so a
 * stale id or tag finds no channel. The factory opens the mixer before it builds the device, whose
 * destructor closes it again.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/AudioAssets.h"
#include "engine/Log.h"

namespace unpark {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 128;

// Rounds to the mixer's 0..128 scale, so 0.5 gives 64 and anything above 1 stays at 128.
int ToMixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

class SdlAudioDevice final : public AudioDevice {
 public:
  // Needs an open mixer: the device may have settled on another rate, format or channel count than
  // was asked for, and lengths and resampling depend on the real ones.
  SdlAudioDevice() {
    int channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&freq_, &format, &channels);
    channels_ = channels;
    format_ = format;
    channelStream_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  }
  // Playback stops before any chunk is freed, and chunks go before the mixer closes. Freeing a
  // variant's chunk leaves its samples alone; they go with the map afterwards.
  ~SdlAudioDevice() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, s] : sounds_) {
      for (auto& [key, v] : s.variants) Mix_FreeChunk(v.chunk);
      Mix_FreeChunk(s.chunk);
    }
    for (auto& [name, m] : music_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Load(const std::string& name) override {
    if (IsLoaded(name)) return true;
    auto path = AudioAssets::Resolve(name);
    if (!path) return false;
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(path->c_str(), "rb"), 1);
    if (!c) {
      Log::Error("audio: " + *path + ": " + SDL_GetError());
      return false;
    }
    sounds_[AudioAssets::Canonical(name)].chunk = c;
    return true;
  }
  bool IsLoaded(const std::string& name) const override { return sounds_.count(AudioAssets::Canonical(name)) > 0; }
  float Length(const std::string& name) const override {
    auto it = sounds_.find(AudioAssets::Canonical(name));
    if (it == sounds_.end()) return 0;
    // Length at normal rate: in 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes last
    // one second.
    return static_cast<float>(it->second.chunk->alen) / static_cast<float>(FrameBytes() * freq_);
  }

  int PlayEffect(const std::string& name, const std::string& tag, float volume, float rate, bool loop) override {
    auto it = sounds_.find(AudioAssets::Canonical(name));
    if (it == sounds_.end()) return -1;
    Mix_Chunk* chunk = ChunkAtRate(it->second, rate);
    int ch = Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    // All channels were busy, so add some and try once more; at the limit the effect is dropped.
    if (ch < 0 && Grow()) ch = Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0) return -1;
    // A channel keeps the volume of its last sound, so every play sets it anew.
    Mix_Volume(ch, ToMixVolume(volume));
    int id = nextStream_++;
    // Overwriting the entry retires the id of whatever played on this channel before.
    channelStream_[static_cast<size_t>(ch)] = id;
    if (!tag.empty()) tags_[tag] = id;
    return id;
  }
  void StopStream(int streamId) override {
    if (int ch = ChannelOf(streamId); ch >= 0) Mix_HaltChannel(ch);
  }
  void StopTag(const std::string& tag) override {
    if (int ch = TagChannel(tag); ch >= 0) Mix_HaltChannel(ch);
    tags_.erase(tag);
  }
  void PauseTag(const std::string& tag) override {
    if (int ch = TagChannel(tag); ch >= 0) Mix_Pause(ch);
  }
  void ResumeTag(const std::string& tag) override {
    if (int ch = TagChannel(tag); ch >= 0) Mix_Resume(ch);
  }
  void StopAllEffects() override {
    Mix_HaltChannel(-1);
    tags_.clear();
  }

  bool PlayMusic(const std::string& name, float volume, bool loop) override {
    std::string key = AudioAssets::Canonical(name);
    auto it = music_.find(key);
    if (it == music_.end()) {
      auto path = AudioAssets::Resolve(key);
      if (!path) return false;
      Mix_Music* m = Mix_LoadMUS(path->c_str());
      if (!m) {
        Log::Error("audio: " + *path + ": " + SDL_GetError());
        return false;
      }
      it = music_.emplace(key, m).first;
    }
    Mix_HaltMusic();
    Mix_VolumeMusic(ToMixVolume(volume));
    return Mix_PlayMusic(it->second, loop ? -1 : 1) == 0;
  }
  // Halting is synchronous in the mixer, so a stopped track never sounds again.
  void StopMusic() override { Mix_HaltMusic(); }
  // The mixer counts paused music as playing, hence the second test.
  bool MusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
  void PauseAll() override {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  void ResumeAll() override {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }

 private:
  // Moving a variant keeps the vector's buffer in place, so the chunk's pointer stays valid; a
  // copy would point at the old one's samples.
  struct Variant {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> samples;  // owned here; the chunk only points at them
  };
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::map<int, Variant> variants;  // by rate in hundredths
  };

  int FrameBytes() const { return channels_ * static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8); }

  // The mixer has no per-channel speed, so another rate is a resampled copy, made once and kept.
  // Rates are rounded to 0.05 so that the copies stay few.
  Mix_Chunk* ChunkAtRate(Sound& s, float rate) {
    // A rate of 1.12 becomes 22 steps of 0.05, key 110; the clamp keeps keys within 25..400.
    int key = static_cast<int>(std::lround(std::clamp(rate, 0.25f, 4.0f) * 20.0f)) * 5;
    // The interpolation below reads 16-bit samples, so in any other format the effect plays at its
    // normal rate.
    if (key == 100 || format_ != AUDIO_S16SYS) return s.chunk;
    auto found = s.variants.find(key);
    if (found != s.variants.end()) return found->second.chunk;
    const auto* src = reinterpret_cast<const Sint16*>(s.chunk->abuf);
    const size_t ch = static_cast<size_t>(channels_);
    const size_t frames = s.chunk->alen / (ch * sizeof(Sint16));
    const double step = key / 100.0;
    // At rate 1.5, 3000 frames become 2000, and output frame 1 lies at source position 1.5,
    // halfway between frames 1 and 2.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / step));
    Variant v;
    v.samples.resize(outFrames * ch * sizeof(Sint16));
    auto* dst = reinterpret_cast<Sint16*>(v.samples.data());
    for (size_t i = 0; i < outFrames; ++i) {
      double pos = static_cast<double>(i) * step;
      size_t a = std::min(frames - 1, static_cast<size_t>(pos));
      // Slow rates can end past the last frame: at 0.5, 100 frames give 200, and the last sits at
      // 99.5, where both neighbours are frame 99.
      size_t b = std::min(frames - 1, a + 1);
      double t = pos - static_cast<double>(a);
      for (size_t c = 0; c < ch; ++c)
        dst[i * ch + c] = static_cast<Sint16>(src[a * ch + c] * (1 - t) + src[b * ch + c] * t);
    }
    v.chunk = Mix_QuickLoad_RAW(v.samples.data(), static_cast<Uint32>(v.samples.size()));
    if (!v.chunk) return s.chunk;
    return s.variants.emplace(key, std::move(v)).first->second.chunk;
  }

  // Doubles the channels from 16 up to 128 and sizes the table by what the mixer really gave; new
  // entries hold 0, meaning no stream.
  bool Grow() {
    int have = static_cast<int>(channelStream_.size());
    if (have >= kMaxChannels) return false;
    int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
    channelStream_.resize(static_cast<size_t>(now), 0);
    return now > have;
  }
  // The channel still playing that stream, or -1 (it ended, or the channel went to another).
  int ChannelOf(int streamId) const {
    // 0 marks an unused channel, so it must not match as an id.
    if (streamId <= 0) return -1;
    for (size_t c = 0; c < channelStream_.size(); ++c)
      if (channelStream_[c] == streamId && Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    return -1;
  }
  int TagChannel(const std::string& tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? -1 : ChannelOf(it->second);
  }

  int freq_ = 44100;
  int channels_ = 2;
  Uint16 format_ = AUDIO_S16SYS;
  std::map<std::string, Sound> sounds_;
  std::map<std::string, Mix_Music*> music_;
  std::map<std::string, int> tags_;
  std::vector<int> channelStream_;
  // Starts at 1 because 0 means no stream.
  int nextStream_ = 1;
};

}  // namespace

// Each failure undoes the steps before it in reverse order. At 44100 Hz, 512 buffer frames are
// about 12 ms of sound.
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error, int bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, bufferFrames) != 0) {
    if (error) *error = std::string("cannot open the mixer: ") + SDL_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioDevice>();
}

}  // namespace unpark
