// unpark-tool maps FILE: every level of a level-map file, in file order.
#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "engine/AssetPath.h"
#include "tables/MapConfig.h"

namespace unpark {
namespace {

// Printing comes last, after the whole file has parsed, so a file that fails halfway gives an
// error and no partial list.
int RunMaps(const std::vector<std::string>& args) {
  if (args.size() != 1) return tooljson::Fail("usage: unpark-tool maps FILE");
  auto text = AssetPath::ReadFile(args[0]);
  if (!text) return tooljson::Fail(args[0] + ": cannot read the file");
  MapStore store;
  // Parse fills the store in place and returns an error only on failure, so an empty result means
  // the store can be used.
  if (auto err = MapConfig::Parse(*text, args[0], store)) return tooljson::Fail(*err);
  tooljson::Json maps = tooljson::Json::array();
  for (const auto& [name, map] : store) maps.push_back(tooljson::Map(name, map));
  return tooljson::Print(tooljson::Json{{"maps", std::move(maps)}});
}

ToolCommand mapsCommand("maps", "maps FILE             a level-map file's levels as the game reads them", RunMaps);

}  // namespace
}  // namespace unpark
