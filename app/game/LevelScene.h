#pragma once
// A real level in the active scene: the layer roots of the window manager, the light, the camera,
// the ground round the lot and the board object with the level controller `Game`, which builds the
// level from its map as the game scene does. The player record stand-in names the level.
#include <string>

namespace unpark {

class Game;

class LevelScene {
 public:
  // Reads the level maps from `file` (a map file in the packaged format; empty: the packaged
  // "config\mapJson") unless maps are already loaded. False with "file: where: what" in *error.
  static bool LoadMaps(const std::string& file, std::string* error);
  // Builds level `key` ("<mode>_<number>"); the board builds its pieces when it starts, on the next
  // frame. cameraType: 0 angled, 1 top-down. False with a reason when there is no such level.
  static bool Open(const std::string& key, int cameraType, std::string* error);
  // The level controller of the open level, or null.
  static Game* Current();
};

}  // namespace unpark
