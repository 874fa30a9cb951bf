// unpark-tool grade MAPFILE [--max-states N]: every level's optimum, limits, stars and greedy
// plan length.
#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "tables/CsvCell.h"
#include "tools/generator/Grader.h"
#include "tools/generator/MapFile.h"

namespace unpark {
namespace {

int RunGrade(const std::vector<std::string>& args) {
  const char* usage = "usage: unpark-tool grade MAPFILE [--max-states N]";
  solver::SolveOptions options;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--max-states") {
      auto n = i + 1 < args.size() ? CsvCell::ToInt(args[i + 1]) : std::nullopt;
      if (!n || *n <= 0) return tooljson::Fail("--max-states needs a positive whole number");
      options.maxStates = static_cast<uint64_t>(*n);
      ++i;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 1) return tooljson::Fail(usage);
  std::string error;
  auto store = generator::ReadMapFile(plain[0], &error);
  if (!store) return tooljson::Fail(error);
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
                     {"proved", false},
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
