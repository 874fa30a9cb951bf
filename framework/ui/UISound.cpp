/*
 * Records each sound request in the current World's state, then hands it to the player if one is
 * set.
 */
#include "framework/ui/UISound.h"

#include "engine/World.h"

namespace unpark {
namespace {
struct SoundState {
  std::function<void(const std::string&)> player;
  std::vector<std::string> played;
};
SoundState& S() { return World::Current().Get<SoundState>(); }
}  // namespace

void UISound::SetPlayer(std::function<void(const std::string&)> player) { S().player = std::move(player); }

void UISound::Play(const std::string& name) {
  S().played.push_back(name);
  // Keeps the latest 256 names: the 257th request drops the oldest.
  if (S().played.size() > 256) S().played.erase(S().played.begin());
  if (S().player) S().player(name);
}

// Refers to the live list, so its contents change with the next Play.
const std::vector<std::string>& UISound::Played() { return S().played; }

}  // namespace unpark
