#pragma once
// What both front ends share: the data folder and log, the framework's frame hooks, the assets
// root, the random seed, and the scenes of the game.
#include <optional>
#include <string>

namespace unpark {

class AppSetup {
 public:
  static bool Init(const char* argv0, const std::optional<std::string>& dataDir, std::optional<long long> seed,
                   std::string* error);
  // Registers the scenes and opens the first one.
  static void StartGame();
  // Writes what is pending and stops the workers.
  static void Shutdown();
};

}  // namespace unpark
