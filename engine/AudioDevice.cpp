/*
 * Holds one sound device per World and implements the silent default, which logs calls and models
 * the streams that would be playing. Load puts a sound in `loaded_`, and PlayEffect and PlayMusic
 * refuse names not found there. Started effects sit in `streams` until a stop, a takeover of their
 * tag or the limit removes them. `tagged_` counts those streams by tag, so the two must change
 * together.
 */
#include "engine/AudioDevice.h"

#include <algorithm>

#include "engine/AssetPath.h"
#include "engine/World.h"

namespace unpark {
namespace {
struct DeviceSlot {
  std::unique_ptr<AudioDevice> device = std::make_unique<RecordingAudioDevice>();
};
std::unique_ptr<AudioDevice>& Slot() { return World::Current().Get<DeviceSlot>().device; }
}  // namespace

AudioDevice& AudioDevice::Get() { return *Slot(); }

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
  // Replacing the device destroys the old one, so a reference from an earlier Get() must not be
  // kept across this call.
  Slot() = device ? std::move(device) : std::make_unique<RecordingAudioDevice>();
}

void RecordingAudioDevice::Record(AudioCall c) {
  calls.push_back(std::move(c));
  if (calls.size() > kCallLimit) calls.pop_front();
}

void RecordingAudioDevice::Provide(const std::string& name, float lengthSeconds) {
  // Load takes the first entry with a matching name, so providing a name again, or after it was
  // loaded, does not change its length.
  provided_.push_back({name, lengthSeconds});
}

bool RecordingAudioDevice::Load(const std::string& name) {
  bool ok = IsLoaded(name);
  if (!ok) {
    auto p = std::find_if(provided_.begin(), provided_.end(), [&](const Sound& s) { return s.name == name; });
    if (p != provided_.end()) {
      loaded_.push_back(*p);
      ok = true;
    } else if (AssetPath::Resolve(name, {".mp3", ".ogg", ".wav"})) {
      // This length is fixed at load time. A provided sound of length 0 instead reads
      // `defaultLength` each time Length is asked.
      loaded_.push_back({name, defaultLength});
      ok = true;
    }
  }
  AudioCall c;
  c.op = "load";
  c.name = name;
  c.ok = ok;
  Record(c);
  return ok;
}

bool RecordingAudioDevice::IsLoaded(const std::string& name) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const Sound& s) { return s.name == name; });
}

float RecordingAudioDevice::Length(const std::string& name) const {
  for (const auto& s : loaded_)
    if (s.name == name) return s.length > 0 ? s.length : defaultLength;
  return 0;
}

int RecordingAudioDevice::PlayEffect(const std::string& name, const std::string& tag, float volume, float rate,
                                     bool loop) {
  AudioCall c{"play", name, tag, volume, rate, loop};
  c.ok = IsLoaded(name);
  // A refused play uses up no id, but is still logged, with stream -1 and ok false.
  c.stream = c.ok ? nextStream_++ : -1;
  Record(c);
  if (!c.ok) return -1;
  // Must run before the new stream is added, or it would erase that one too.
  if (!tag.empty() && tagged_.count(tag)) EraseStreams([&](const Stream& s) { return s.tag == tag; });
  streams.push_back({c.stream, name, tag, loop, false});
  if (!tag.empty()) ++tagged_[tag];
  // A once-effect is never ended by time here; the oldest go once there are too many to be playing.
  if (streams.size() > kStreamLimit) {
    // Loops are passed over, so with loops alone the list may exceed the limit. If the new stream
    // is the sole once-effect, it is the one dropped.
    auto once = std::find_if(streams.begin(), streams.end(), [](const Stream& s) { return !s.loop; });
    if (once != streams.end()) {
      Untag(*once);
      streams.erase(once);
    }
  }
  return c.stream;
}

void RecordingAudioDevice::EraseStreams(const std::function<bool(const Stream&)>& match) {
  // The test runs once per stream, so each erased stream lowers its tag's count exactly once.
  std::erase_if(streams, [&](const Stream& s) {
    if (!match(s)) return false;
    Untag(s);
    return true;
  });
}

void RecordingAudioDevice::Untag(const Stream& s) {
  if (s.tag.empty()) return;
  auto it = tagged_.find(s.tag);
  // The key goes when its count reaches 0, which is what lets callers use tagged_.count(tag) to
  // ask whether any stream carries the tag.
  if (it != tagged_.end() && --it->second <= 0) tagged_.erase(it);
}

void RecordingAudioDevice::StopStream(int streamId) {
  AudioCall c;
  c.op = "stop";
  c.stream = streamId;
  Record(c);
  EraseStreams([&](const Stream& s) { return s.id == streamId; });
}

void RecordingAudioDevice::StopTag(const std::string& tag) {
  AudioCall c;
  c.op = "stopTag";
  c.tag = tag;
  Record(c);
  if (tagged_.count(tag)) EraseStreams([&](const Stream& s) { return s.tag == tag; });
}

void RecordingAudioDevice::PauseTag(const std::string& tag) {
  AudioCall c;
  c.op = "pauseTag";
  c.tag = tag;
  Record(c);
  for (auto& s : streams)
    if (s.tag == tag) s.paused = true;
}

void RecordingAudioDevice::ResumeTag(const std::string& tag) {
  AudioCall c;
  c.op = "resumeTag";
  c.tag = tag;
  Record(c);
  for (auto& s : streams)
    if (s.tag == tag) s.paused = false;
}

void RecordingAudioDevice::StopAllEffects() {
  Record({"stopAll"});
  streams.clear();
  tagged_.clear();
}

bool RecordingAudioDevice::PlayMusic(const std::string& name, float volume, bool loop) {
  AudioCall c{"music", name, "", volume, 1, loop};
  c.ok = IsLoaded(name);
  Record(c);
  // A failed play leaves the current track in place.
  if (c.ok) music_ = name;
  return c.ok;
}

void RecordingAudioDevice::StopMusic() {
  Record({"stopMusic"});
  music_.clear();
}

void RecordingAudioDevice::PauseAll() {
  Record({"pauseAll"});
  // Separate from the streams' own `paused` flags, so a stream paused by tag is still paused after
  // ResumeAll. Music started meanwhile counts as not playing until then.
  paused_ = true;
}

void RecordingAudioDevice::ResumeAll() {
  Record({"resumeAll"});
  paused_ = false;
}

std::vector<AudioCall> RecordingAudioDevice::Calls(const std::string& op) const {
  std::vector<AudioCall> out;
  for (const auto& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

}  // namespace unpark
