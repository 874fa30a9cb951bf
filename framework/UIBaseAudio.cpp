// UIBase's sound calls: effects through the low-latency player when there is one, else as effect
// nodes on the engine's audio; the one music track always as a node on the engine's audio.
#include <algorithm>
#include <memory>

#include "engine/AudioAssets.h"
#include "engine/AudioDevice.h"
#include "engine/Log.h"
#include "framework/AudioSettings.h"
#include "framework/BypassAudioManager.h"
#include "framework/Dispatcher.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"

namespace unpark {
namespace {

constexpr const char* kMusicAsset = "audio/homebgm";

// An effect playing on the engine's audio; the sound stops with its node.
class _AudioNode final : public Component {
 public:
  int stream = -1;
  std::string TypeName() const override { return "_AudioNode"; }
  void OnDestroy() override {
    if (stream > 0) AudioDevice::Get().StopStream(stream);
  }
};

// The music track's node: destroying it (on "__delmusic", or when a newer track replaces it)
// silences the track.
class _MusicNode final : public Component {
 public:
  std::string TypeName() const override { return "_MusicNode"; }
  void OnDestroy() override { AudioDevice::Get().StopMusic(); }
};

void PlayClipOnNode(const UIBase::AudioClip& clip, const std::string& path, bool loop, const std::string& tag) {
  UIBase* ui = UIBase::Ins();
  Node* n = Node::Create(tag.empty() ? path : tag, ui->node());
  auto* src = n->AddComponent<_AudioNode>();
  src->stream = AudioDevice::Get().PlayEffect(clip.name, tag, 1.0f, 1.0f, loop);
  std::erase_if(ui->_audios, [](const NodeRef& r) { return !r; });
  ui->_audios.push_back(n);
  NodeRef ref(n);
  UIBase::AddTimeOnce(
      [ref]() {
        if (Node* a = ref.get()) a->Destroy();
      },
      clip.length + 0.3f, n);
}

}  // namespace

void UIBase::PlaySound(const std::string& path, const std::string& tag) {
  if (!AudioSettings::Get().SoundOn()) return;
  _PlayAudio(path, false, tag);
}

void UIBase::_PlayAudio(const std::string& path, bool loop, const std::string& tag) {
  if (BypassAudioManager::PlayerPresent()) {
    BypassAudioManager::Ins()->PLay(path, loop, tag);
    return;
  }
  UIBase* ui = Ins();
  std::string file = "audio/" + path + ".mp3";
  std::string name = AudioAssets::Canonical(file);
  auto cached = std::find_if(ui->_mAudio.begin(), ui->_mAudio.end(), [&](const AudioClip& c) { return c.name == name; });
  if (cached != ui->_mAudio.end()) {
    PlayClipOnNode(*cached, path, loop, tag);
    return;
  }
  LoadStreamingAsync(file, [path, loop, tag](const AudioClip* clip) {
    if (!clip) {
      Log::Error("无音效" + path);
      return;
    }
    UIBase* u = Ins();
    auto have = std::find_if(u->_mAudio.begin(), u->_mAudio.end(),
                             [&](const AudioClip& c) { return c.name == clip->name; });
    if (have == u->_mAudio.end()) u->_mAudio.push_back(*clip);
    PlayClipOnNode(*clip, path, loop, tag);
  });
}

void UIBase::PlayMusic(const std::string& /*path*/, const std::string& /*tag*/) {
  UIBase* ui = Ins();
  if (!AudioSettings::Get().MusicOn() || ui->_playmusic) return;
  ui->_playmusic = true;
  const int request = ++ui->_musicRequest;
  LoadStreamingAsync(kMusicAsset, [request](const AudioClip* clip) {
    UIBase* u = Existing();
    // A load that a DelMusic (and maybe a newer PlayMusic) overtook is dropped, so no track can
    // start that nobody is able to stop.
    if (!u || !clip || !u->_playmusic || request != u->_musicRequest) return;
    if (Node* old = u->_musicNode.get()) old->Destroy();
    Node* n = Node::Create("audio", u->node());
    n->AddComponent<_MusicNode>();
    u->_musicNode = n;
    AudioDevice::Get().PlayMusic(clip->name, 1.0f, true);
    NodeRef ref(n);
    LocalEvent::Once(
        "__delmusic", "UIBase::PlayMusic" + std::to_string(request),
        [ref]() {
          if (Node* m = ref.get()) m->Destroy();
        },
        nullptr);
  });
}

void UIBase::DelMusic() {
  UIBase* ui = Ins();
  ui->_playmusic = false;
  ++ui->_musicRequest;
  LocalEvent::Send("__delmusic");
  // The handler normally took the node; this covers a bus that was reset meanwhile.
  if (Node* n = ui->_musicNode.get()) n->Destroy();
  ui->_musicNode = NodeRef();
}

void UIBase::DelSoundAll(const std::string& tag) {
  if (BypassAudioManager::PlayerPresent()) BypassAudioManager::Ins()->Stop(tag);
}

void UIBase::LoadStreamingAsync(const std::string& path, std::function<void(const AudioClip*)> func, Owner mono) {
  if (mono.gone) return;
  Owner owner = mono ? mono : Owner(Ins());
  // Next frame, and only while the owner lives.
  Dispatcher::QueueOnMainFor(NodeRef(owner.node), [path, func = std::move(func)]() {
    AudioDevice& dev = AudioDevice::Get();
    std::string name = AudioAssets::Canonical(path);
    if (!dev.Load(name)) {
      if (func) func(nullptr);
      return;
    }
    AudioClip clip{name, dev.Length(name)};
    if (func) func(&clip);
  });
}

}  // namespace unpark
