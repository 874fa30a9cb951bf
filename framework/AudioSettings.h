#pragma once
// Whether effects and music may sound. The switches live in the player record, which sits in a
// higher layer; that layer installs the readers here. Until then both are on.
#include <functional>

namespace unpark {

struct AudioSettings {
  std::function<bool()> soundOn;  // empty: on
  std::function<bool()> musicOn;  // empty: on

  bool SoundOn() const { return !soundOn || soundOn(); }
  bool MusicOn() const { return !musicOn || musicOn(); }

  static AudioSettings& Get();
};

}  // namespace unpark
