// unpark-tool grade MAPFILE [--max-states N]: every level's optimum, limits, stars, greedy
// plan length, and whether the proving player wins it through the simulation.
#include "app/tool/ToolCommand.h"
#include "app/tool/solver_args.h"
#include "app/tool/tables_json.h"
#include "tables/CsvCell.h"
#include "tools/generator/Grader.h"
#include "engine/Paths.h"
#include "tools/generator/MapFile.h"
#include "tools/prover/Prover.h"

namespace unpark {
namespace {

int RunGrade(const std::vector<std::string>& args) {
  const char* usage = "usage: unpark-tool grade MAPFILE [--max-states N]";
  solver::SolveOptions options;
  std::vector<std::string> plain;
  std::string argError;
  if (!ReadSolverArgs(args, &options, &plain, &argError)) return tooljson::Fail(argError);
  if (plain.size() != 1) return tooljson::Fail(usage);
  std::string error;
  auto store = generator::ReadMapFile(plain[0], &error);
  if (!store) return tooljson::Fail(error);
  if (Paths::AssetsRoot().empty()) Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  tooljson::Json levels = tooljson::Json::array();
  for (const auto& [name, map] : *store) {
    std::string why;
    generator::Grade g = generator::GradeMap(map, options, &why);
    if (!why.empty()) return tooljson::Fail(plain[0] + ": level " + name + ": " + why);
    tooljson::Json j{{"name", name},
                     {"cars", g.cars},
                     {"optimal", g.optimal},
                     {"limitStep", map.limitStep},
                     {"starStep3", map.starStep3},
                     {"starStep2", map.starStep2},
                     {"hintMoves", g.hintMoves},
                     {"proved", g.solvable && prover::Prove(map, {.maxStates = options.maxStates}).proved},
                     {"solvable", g.solvable},
                     {"kinds", g.kinds}};
    if (g.capped) j["capped"] = true;
    levels.push_back(std::move(j));
  }
  return tooljson::Print(tooljson::Json{{"levels", std::move(levels)}});
}

ToolCommand gradeCommand("grade", "grade MAPFILE [--max-states N]  optimum, limits, stars and greedy plan of each level",
                         RunGrade);

}  // namespace
}  // namespace unpark
