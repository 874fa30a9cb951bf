#pragma once
// Reading one level out of a map file and writing a whole map file in the packaged layout: one
// level per line, one piece per line, members in the order the game's file uses.
#include <optional>
#include <string>
#include <vector>

#include "tables/MapConfig.h"

namespace unpark::generator {

// The file's levels, or nullopt with `error` set to one line naming the file and the fault.
std::optional<MapStore> ReadMapFile(const std::string& path, std::string* error);

// Map file text; each level goes under its `key`.
std::string WriteMapFile(const std::vector<MapTile>& maps);

}  // namespace unpark::generator
