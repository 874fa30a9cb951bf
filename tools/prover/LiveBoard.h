#pragma once
// Reading a live board at rest back into a level map the static model can take.
#include <optional>
#include <string>
#include <vector>

#include "tables/MapTile.h"

namespace unpark {
class Game;
}  // namespace unpark

namespace unpark::prover {

// The live board as a map of the pieces still on the lot, each at the cell it stands on;
// `records` gives the original map record of every tile, `phase` the flicks made modulo 3 as the
// posts count them.
struct LiveMap {
  MapTile map;
  std::vector<int> records;
  int phase = 0;
};

// Empty, with `why` set, when a car stands between cells or outside the lot.
std::optional<LiveMap> ReadLiveBoard(const Game& g, const MapTile& map, std::string* why);

}  // namespace unpark::prover
