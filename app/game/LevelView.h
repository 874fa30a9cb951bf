#pragma once
// What a window run shows before the game's own scenes take over: the level named on the command
// line, opened by the installed opener (the level scene by default).
#include <functional>
#include <string>

namespace unpark {

class LevelView {
 public:
  // Opens the level with that key ("<mode>_<number>") in the active scene; false with a reason.
  using Opener = std::function<bool(const std::string& key, int cameraType, std::string* error)>;
  static void SetOpener(Opener opener);
  // Shows `key`; false with the reason in *error when it cannot be opened.
  static bool Show(const std::string& key, int cameraType, std::string* error);
};

}  // namespace unpark
