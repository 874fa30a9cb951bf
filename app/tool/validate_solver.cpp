// The check that every shipped level can be cleared under the solver's static rules, and that
// its move limit leaves room for the optimum.
#include "tools/ValidationRegistry.h"
#include "tools/solver/Solver.h"

namespace unpark {
namespace {

ValidationRegistry::Registrar solvable("levels-solvable", [](const ValidationContext& ctx, Problems& out) {
  if (!ctx.maps) return;
  const solver::SolveOptions options{.maxStates = 2'000'000};
  for (const auto& [name, map] : *ctx.maps) {
    std::string where = ctx.mapFile + ": member " + name + ": ";
    std::string error;
    auto puzzle = solver::Puzzle::Build(map, &error);
    if (!puzzle) continue;  // the map-pieces check reports why
    solver::SolveResult r = solver::Solve(*puzzle, options);
    if (r.capped) {
      out.push_back(where + "not proved solvable within " + std::to_string(options.maxStates) + " states");
    } else if (!r.solvable) {
      out.push_back(where + "the cars cannot all be got out");
    } else if (map.limitStep > 0 && map.limitStep < r.moves) {
      out.push_back(where + "limitStep " + std::to_string(map.limitStep) + " is below the optimum of " +
                    std::to_string(r.moves) + " flicks");
    } else if (map.limitStep <= 0 && map.emlvt == EmLvType::DIFFICULTY) {
      out.push_back(where + "a challenge level without a move limit cannot be won");
    }
  }
});

}  // namespace
}  // namespace unpark
