// The check that every shipped level is won by the proving player: the solver's plan replayed
// through the real simulation, from the real level build and pointer path.
#include "tools/ParallelJobs.h"
#include "tools/ValidationRegistry.h"
#include "tools/prover/Prover.h"

namespace unpark {
namespace {

ValidationRegistry::Registrar proved("levels-proved", [](const ValidationContext& ctx, Problems& out) {
  if (!ctx.maps) return;
  const auto& levels = ctx.Levels();
  auto problems = RunJobs<std::string>(levels.size(), ctx.jobs, [&](size_t i) -> std::string {
    prover::ProveResult r = prover::Prove(*levels[i].second);
    if (r.proved) return "";
    if (!r.solvable) return "";  // levels-solvable reports it
    return ctx.mapFile + ": member " + levels[i].first + ": not proved by replay: " + r.why;
  }, ctx.LargestLevelsFirst());
  for (std::string& p : problems)
    if (!p.empty()) out.push_back(std::move(p));
});

}  // namespace
}  // namespace unpark
