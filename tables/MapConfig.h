#pragma once
// The level maps of every mode, read once at start-up from "config\mapJson" and never changed
// after. Lookups return null for "no such level", which callers use to find the end of a mode.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/LoadError.h"
#include "tables/MapTile.h"
#include "tables/OrderedTable.h"

namespace unpark {

using MapStore = OrderedTable<std::string, MapTile>;

class MapConfig {
 public:
  static constexpr const char* kAssetName = "config\\mapJson";
  static MapConfig& Ins();

  // Level key -> map, in file order.
  MapStore mapTiles;

  // Reads the map file on a later frame and fills the store, then calls func. A file that does
  // not read is logged as one error and given to onError; func is then never called.
  void Load(std::function<void()> func, std::function<void(const LoadError&)> onError = {});

  // Parses a whole map file into `out` (cleared first). `file` names it in errors. With
  // MapRules::Check (what every loader uses) a map that cannot be built (MapChecks) is refused
  // too, naming the level and the rule; FormatOnly is for validate, which reports every such map.
  enum class MapRules { Check, FormatOnly };
  static std::optional<LoadError> Parse(std::string_view text, const std::string& file, MapStore& out,
                                        MapRules rules = MapRules::Check);

  const MapTile* FindMapWithKey(const std::string& key) const;
  const MapTile* FindMapWithTypeIdx(EmLvType emlvt, int32_t idx) const;
  // The map of the current level as told by the current-level source (default (ORDINARY, 0)).
  const MapTile* GetCurMapTile() const;
  const MapTile* GetCurMapTile(EmLvType emlvt, int32_t lv) const { return FindMapWithTypeIdx(emlvt, lv); }
  std::vector<const MapTile*> FindAllMapTiles(EmLvType emlvt) const;

  // The player record lives above this layer; it tells the store which level is current.
  using CurLevelSource = std::function<std::pair<EmLvType, int32_t>()>;
  void SetCurLevelSource(CurLevelSource source) { curLevel_ = std::move(source); }

  // "0_", "1_", "2_" or "3_" followed by the decimal level number.
  static std::string LevelKey(EmLvType emlvt, int32_t idx);

 private:
  CurLevelSource curLevel_;
};

}  // namespace unpark
