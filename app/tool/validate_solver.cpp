// The check that every shipped level can be cleared under the solver's static rules, and that
// its move limit leaves room for the optimum. The solver keeps no shared state, so levels are
// solved in parallel.
#include "tools/ParallelJobs.h"
#include "tools/ValidationRegistry.h"
#include "tools/solver/Solver.h"

namespace unpark {
namespace {

// The problem with one level, or "" when there is none.
std::string SolvableProblem(const std::string& where, const MapTile& map, const solver::SolveOptions& options) {
  std::string error;
  auto puzzle = solver::Puzzle::Build(map, &error);
  if (!puzzle) return "";  // the map-pieces check reports why
  solver::SolveResult r = solver::Solve(*puzzle, options);
  if (r.capped) return where + "not proved solvable within " + std::to_string(options.maxStates) + " states";
  if (!r.solvable) return where + "the cars cannot all be got out";
  if (map.limitStep > 0 && map.limitStep < r.moves)
    return where + "limitStep " + std::to_string(map.limitStep) + " is below the optimum of " +
           std::to_string(r.moves) + " flicks";
  if (map.limitStep <= 0 && map.emlvt == EmLvType::DIFFICULTY)
    return where + "a challenge level without a move limit cannot be won";
  return "";
}

ValidationRegistry::Registrar solvable("levels-solvable", [](const ValidationContext& ctx, Problems& out) {
  if (!ctx.maps) return;
  const solver::SolveOptions options{.maxStates = 2'000'000};
  const auto& levels = ctx.Levels();
  auto problems = RunJobs<std::string>(levels.size(), ctx.jobs, [&](size_t i) {
    return SolvableProblem(ctx.mapFile + ": member " + levels[i].first + ": ", *levels[i].second, options);
  }, ctx.LargestLevelsFirst());
  for (std::string& p : problems)
    if (!p.empty()) out.push_back(std::move(p));
});

}  // namespace
}  // namespace unpark
