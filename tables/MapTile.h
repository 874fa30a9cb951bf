#pragma once
// One level map as read from the level-map file, and one piece of it. Plain read-only data: the
// board copies what it needs into its own pieces.
#include <cstdint>
#include <string>
#include <vector>

#include "tables/EmLvType.h"
#include "tables/EmTType.h"

namespace unpark {

struct TileData {
  EmTType emtt = EmTType::NULL_;
  int32_t idx = 0;    // anchor cell: column + row * width, the footprint's top-left cell
  int32_t angle = 0;  // degrees, counter-clockwise seen from above; heading = (360 - angle) % 360
  int32_t color = 0;  // 1..3 pick a colour of a three-colour skin; anything else: random
  std::vector<int32_t> rs;  // a pedestrian's route cells; empty for other pieces
};

struct MapTile {
  std::string key;  // the record's own "key"; lookups use the level key it is stored under
  EmLvType emlvt = EmLvType::ORDINARY;
  int32_t lv = 0;  // 0-based level number within the mode
  std::vector<TileData> tiles;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bossToLv = 0;
  int32_t limitTime = 0;  // seconds; <= 0: none
  int32_t limitStep = 0;  // moves; <= 0: none
  int32_t starStep3 = 0;
  int32_t starStep2 = 0;
  int32_t starStep1 = 0;
};

}  // namespace unpark
