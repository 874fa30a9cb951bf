#pragma once
// Where the player's data lives: $XDG_DATA_HOME/unpark, else ~/.local/share/unpark, unless a
// folder was given on the command line. Also where packaged assets are found.
#include <string>

namespace unpark {

class Paths {
 public:
  static std::string DataDir();
  // Creates the folder if needed; false when it cannot be made.
  static bool SetDataDir(const std::string& dir);
  static std::string DefaultDataDir();
  static std::string AssetsRoot();
  static void SetAssetsRoot(const std::string& dir);
  // The assets folder next to the executable, else the source tree's.
  static std::string FindAssetsRoot(const std::string& argv0);
};

}  // namespace unpark
