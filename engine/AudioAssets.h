#pragma once
// The game names sounds as its original packaging did ("audio/car_run.mp3", "audio/homebgm"); the
// files we ship are OGG (or WAV). A sound's canonical name drops the ".mp3"/".wav"/".ogg" suffix,
// and the file is looked for as .ogg, then .wav, then .mp3.
#include <optional>
#include <string>
#include <string_view>

namespace unpark {

class AudioAssets {
 public:
  // "audio/car_run.mp3" -> "audio/car_run"; backslashes become slashes; other names unchanged.
  static std::string Canonical(std::string_view name);
  // The file on disk for a sound name, or nullopt.
  static std::optional<std::string> Resolve(std::string_view name);
};

}  // namespace unpark
