// unpark-tool solve MAPFILE KEY [--max-states N]: the fewest flicks that clear one level.
#include <cmath>

#include "app/tool/ToolCommand.h"
#include "app/tool/solver_args.h"
#include "app/tool/tables_json.h"
#include "tables/CsvCell.h"
#include "tools/generator/MapFile.h"
#include "tools/solver/Solver.h"

namespace unpark {
namespace {

int RunSolve(const std::vector<std::string>& args) {
  const char* usage = "usage: unpark-tool solve MAPFILE KEY [--max-states N]";
  solver::SolveOptions options;
  std::vector<std::string> plain;
  std::string argError;
  // Pulls --max-states out wherever it stands, so plain holds just the file and the key, in that
  // order.
  if (!ReadSolverArgs(args, &options, &plain, &argError)) return tooljson::Fail(argError);
  if (plain.size() != 2) return tooljson::Fail(usage);
  std::string error;
  auto store = generator::ReadMapFile(plain[0], &error);
  if (!store) return tooljson::Fail(error);
  const MapTile* map = store->Find(plain[1]);
  if (!map) return tooljson::Fail(plain[0] + ": no level " + plain[1]);
  auto puzzle = solver::Puzzle::Build(*map, &error);
  // Build's error is given its file and level here, as in "maps.csv: level 12: ...".
  if (!puzzle) return tooljson::Fail(plain[0] + ": level " + plain[1] + ": " + error);
  solver::SolveResult r = solver::Solve(*puzzle, options);
  tooljson::Json plan = tooljson::Json::array();
  for (const solver::Flick& f : r.plan) {
    // A flick names its car by index into the puzzle's cars. The output gives the car's tile
    // instead, and DirName needs the car as well as the direction to name the flick.
    const solver::PuzzleCar& car = puzzle->cars[static_cast<size_t>(f.car)];
    plan.push_back(tooljson::Json{{"tile", car.tile}, {"dir", solver::DirName(car, f.dir)}});
  }
  // Multiplying by 1000, rounding and dividing keeps three decimals of the time: 1.23456 becomes
  // 1.235.
  tooljson::Json out{{"solvable", r.solvable}, {"moves", r.moves}, {"plan", std::move(plan)},
                     {"states", r.states}, {"ms", std::round(r.ms * 1000) / 1000}};
  // Written only when the search was capped, so a reader should take a missing key as false.
  if (r.capped) out["capped"] = true;
  return tooljson::Print(out);
}

ToolCommand solveCommand("solve", "solve MAPFILE KEY [--max-states N]  the fewest flicks that clear a level",
                         RunSolve);

}  // namespace
}  // namespace unpark
