// unpark-tool autoplay MAPFILE KEY [--seed N]: plays one level the way the solver says it is
// cleared, through the real simulation (the proving player), and prints the final state as `sim`
// does, plus the flicks really played.
#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "engine/Paths.h"
#include "tools/generator/MapFile.h"
#include "tools/prover/Prover.h"

namespace unpark {
namespace {

int RunAutoplay(const std::vector<std::string>& args) {
  const char* usage = "usage: unpark-tool autoplay MAPFILE KEY [--seed N]";
  CommandLine cl(args);
  std::string err;
  auto seed = cl.Int("--seed", &err);
  if (!err.empty()) return tooljson::Fail(err);
  if (seed && *seed < 0) return tooljson::Fail("--seed needs a whole number >= 0");
  if (cl.Unknown()) return tooljson::Fail(usage);
  auto pos = cl.Positional();
  if (pos.size() != 2) return tooljson::Fail(usage);
  std::string error;
  auto store = generator::ReadMapFile(pos[0], &error);
  if (!store) return tooljson::Fail(error);
  const MapTile* map = store->Find(pos[1]);
  if (!map) return tooljson::Fail(pos[0] + ": no level " + pos[1]);
  if (Paths::AssetsRoot().empty()) Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  prover::ProveOptions options;
  options.seed = seed ? static_cast<uint64_t>(*seed) : 1;
  prover::ProveResult r = prover::Prove(*map, options);
  tooljson::Json out = r.report;
  tooljson::Json plan = tooljson::Json::array();
  for (const prover::PlayedFlick& f : r.plan)
    plan.push_back(tooljson::Json{{"tile", f.tile}, {"dir", f.dir}, {"frame", f.frame}, {"waited", f.waited}});
  out["plan"] = std::move(plan);
  out["proved"] = r.proved;
  out["optimal"] = r.optimal;
  out["resolves"] = r.resolves;
  if (!r.why.empty()) out["why"] = r.why;
  return tooljson::Print(out);
}

ToolCommand autoplayCommand("autoplay", "autoplay MAPFILE KEY [--seed N]  the solver's plan replayed through the simulation",
                            RunAutoplay);

}  // namespace
}  // namespace unpark
