#pragma once
// What both front ends share: the data folder and log, the assets root, the random seed, and the
// scenes of the game, all in the current World (the front end's main makes it).
#include <functional>
#include <optional>
#include <string>

namespace unpark {

class Scene;

class AppSetup {
 public:
  static bool Init(const char* argv0, const std::optional<std::string>& dataDir, std::optional<long long> seed,
                   std::string* error);
  // Opens one level straight away, without the start-up scene and the saved record (screenshots,
  // benchmarks, --level): the caller then opens the level in the active scene.
  static void StartDirect();
  // Installs the game's wiring, registers the scenes "login" and "game", and opens "login".
  static void StartGame();
  // What the scene "game" is built with once start-up opens it (empty: an empty scene); the
  // game's wiring sets it.
  static void SetGameSceneBuilder(std::function<void(Scene&)> builder);
  // A level-map file read by start-up instead of the packaged one (--maps); empty: the packaged.
  static void SetMapsFile(const std::string& file);
  static const std::string& MapsFile();
  // "start-up stopped: ..." once a start-up load has failed: the game can go no further.
  static std::optional<std::string> StartupStopped();
  // Writes what is pending and stops the workers.
  static void Shutdown();
  // The display went away under a running game: keeps what was played and closes the log,
  // touching nothing that draws.
  static void DisplayLost();
};

}  // namespace unpark
