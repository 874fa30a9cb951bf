#pragma once
// Whether a map can be built: its pieces lie inside the lot without covering one another, with
// the footprint each piece type has at its heading, and pedestrian routes stay on the lot.
#include <string>
#include <vector>

#include "tables/MapTile.h"

namespace unpark {

class MapChecks {
 public:
  // Problems of the map stored under `name`, each starting with that name; empty when sound.
  static std::vector<std::string> Pieces(const std::string& name, const MapTile& map);
  // Heading 0, 90, 180 or 270 from a map angle (counter-clockwise); -1 for other angles.
  static int Heading(int32_t angle);
  static Footprint FootprintAt(EmTType t, int heading);
};

}  // namespace unpark
