// unpark-tool traps MAPFILE [KEY ...] [--max-states N] [--jobs N]: every first flick of each level
// (every car, both ways) played through the simulation and the board it leaves solved exactly;
// per level the flicks that lose it (traps, bounces) and those that end it at once. The levels
// spread over N worker threads; the output does not depend on N.
#include "app/tool/ToolCommand.h"
#include "app/tool/solver_args.h"
#include "app/tool/tables_json.h"
#include "engine/Paths.h"
#include "tools/census/CensusBatch.h"
#include "tools/census/TrapCensus.h"
#include "tools/generator/MapFile.h"

namespace unpark {
namespace {

int RunTraps(const std::vector<std::string>& argv) {
  const char* usage = "usage: unpark-tool traps MAPFILE [KEY ...] [--max-states N] [--jobs N]";
  LevelJobArgs a;
  std::string argError;
  if (!ReadLevelJobArgs(argv, &a, &argError)) return tooljson::Fail(argError);
  const std::vector<std::string>& plain = a.plain;
  if (plain.empty()) return tooljson::Fail(usage);
  std::string error;
  auto store = generator::ReadMapFile(plain[0], &error);
  if (!store) return tooljson::Fail(error);
  std::vector<const MapTile*> levels;
  if (plain.size() == 1) {
    for (const auto& [name, map] : *store) levels.push_back(&map);
  } else {
    for (size_t i = 1; i < plain.size(); ++i) {
      const MapTile* map = store->Find(plain[i]);
      if (!map) return tooljson::Fail(plain[0] + ": no level " + plain[i]);
      levels.push_back(map);
    }
  }
  if (Paths::AssetsRoot().empty()) Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  JobsScope workers;
  auto censuses = census::TakeCensuses(levels, a.jobs, {.maxStates = a.options.maxStates});

  tooljson::Json out = tooljson::Json::array();
  for (const census::Census& c : censuses) {
    tooljson::Json moves = tooljson::Json::array();
    for (const census::TrapMove& t : c.trapMoves)
      moves.push_back(tooljson::Json{
          {"tile", t.tile}, {"dir", t.dir}, {"optimum_after", t.optimumAfter}, {"moves_left", t.movesLeft}});
    tooljson::Json j{{"key", c.key},       {"optimal", c.optimal}, {"limit", c.limit},
                     {"flicks", c.flicks}, {"traps", c.traps},     {"bounces", c.bounces},
                     {"losses", c.losses}, {"trap_moves", std::move(moves)}};
    if (c.unknown) j["unknown"] = c.unknown;
    if (!c.why.empty()) j["why"] = c.why;
    out.push_back(std::move(j));
  }
  return tooljson::Print(tooljson::Json{{"levels", std::move(out)}});
}

ToolCommand trapsCommand("traps",
                         "traps MAPFILE [KEY ...] [--max-states N] [--jobs N]  first flicks that lose each level",
                         RunTraps);

}  // namespace
}  // namespace unpark
