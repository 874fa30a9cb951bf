#pragma once
// Whether a map can be built: its pieces lie inside the lot without covering one another, with
// the footprint each piece type has at its heading, and pedestrian routes stay on the lot.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/MapTile.h"

namespace unpark {

class MapChecks {
 public:
  // A lot narrower than a car's length cannot hold one; a wider one no longer fits the screen.
  static constexpr int32_t kMinSide = 3;
  static constexpr int32_t kMaxSide = 40;
  // Problems of the map stored under `name`, each starting with that name; empty when sound.
  static std::vector<std::string> Pieces(const std::string& name, const MapTile& map);
  // What a level file must hold: a lot of kMinSide..kMaxSide a side, and sound pieces.
  static std::vector<std::string> Buildable(const std::string& name, const MapTile& map);
  // Heading 0, 90, 180 or 270 from a map angle (counter-clockwise); -1 for other angles.
  static int Heading(int32_t angle);
  static Footprint FootprintAt(EmTType t, int heading);
};

}  // namespace unpark
