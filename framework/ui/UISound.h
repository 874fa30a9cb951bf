#pragma once
// The UI's sound effects ("click", "get_coin") go through one settable player, so the widgets need
// not know the audio facade; the audio facade installs itself here. Every request is also recorded.
#include <functional>
#include <string>
#include <vector>

namespace unpark {

class UISound {
 public:
  static void SetPlayer(std::function<void(const std::string&)> player);
  static void Play(const std::string& name);
  static const std::vector<std::string>& Played();
};

}  // namespace unpark
