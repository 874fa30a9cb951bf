// The check that every shipped level is won by the proving player: the solver's plan replayed
// through the real simulation, from the real level build and pointer path.
#include "tools/ValidationRegistry.h"
#include "tools/prover/Prover.h"

namespace unpark {
namespace {

ValidationRegistry::Registrar proved("levels-proved", [](const ValidationContext& ctx, Problems& out) {
  if (!ctx.maps) return;
  for (const auto& [name, map] : *ctx.maps) {
    prover::ProveResult r = prover::Prove(map);
    if (r.proved) continue;
    if (!r.solvable) continue;  // levels-solvable reports it
    out.push_back(ctx.mapFile + ": member " + name + ": not proved by replay: " + r.why);
  }
});

}  // namespace
}  // namespace unpark
