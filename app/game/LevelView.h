#pragma once
// What a window run shows: a real level once the level simulation installs its opener, otherwise
// (and for the keys "demo" and "demo-big") the demo lot built in code.
#include <functional>
#include <string>

namespace unpark {

class LevelView {
 public:
  // Opens the level with that key ("<mode>_<number>") in the active scene; false with a reason.
  using Opener = std::function<bool(const std::string& key, int cameraType, std::string* error)>;
  static void SetOpener(Opener opener);
  // Shows `key`; falls back to the demo lot (with a log line) when no level can be opened.
  static void Show(const std::string& key, int cameraType);
};

}  // namespace unpark
