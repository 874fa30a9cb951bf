/*
 * Reduces a sound name to its canonical form and tries each format in turn, so asking for an .mp3
 * may find an .ogg.
 */
#include "engine/AudioAssets.h"

#include <array>

#include "engine/AssetPath.h"

namespace unpark {

std::string AudioAssets::Canonical(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c == '\\') c = '/';
  static constexpr std::array<std::string_view, 3> kSuffixes = {".mp3", ".wav", ".ogg"};
  for (auto suf : kSuffixes) {
    // Case-sensitive, and one suffix at most goes: "a.wav.mp3" becomes "a.wav". A name that is
    // nothing but ".mp3" stays whole.
    if (s.size() > suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0) {
      s.resize(s.size() - suf.size());
      break;
    }
  }
  return s;
}

std::optional<std::string> AudioAssets::Resolve(std::string_view name) {
  std::string base = Canonical(name);
  for (const char* ext : {".ogg", ".wav", ".mp3"})
    if (auto p = AssetPath::Resolve(base + ext, {})) return p;
  return std::nullopt;
}

}  // namespace unpark
