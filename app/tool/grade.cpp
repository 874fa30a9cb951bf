// unpark-tool grade MAPFILE [--max-states N] [--jobs N] [--no-traps]: every level's optimum, limits, stars,
// greedy plan length, whether the proving player wins it through the simulation, and how many of
// its first flicks lose it (as `unpark-tool traps` counts them). The levels
// spread over N worker threads; the output does not depend on N.
#include <algorithm>
#include <functional>

#include "app/tool/ToolCommand.h"
#include "app/tool/jobs_arg.h"
#include "app/tool/solver_args.h"
#include "app/tool/tables_json.h"
#include "tables/CsvCell.h"
#include "tools/census/CensusBatch.h"
#include "tools/census/TrapCensus.h"
#include "tools/generator/Grader.h"
#include "engine/Paths.h"
#include "tools/generator/MapFile.h"
#include "tools/prover/Prover.h"

namespace unpark {
namespace {

int RunGrade(const std::vector<std::string>& argv) {
  const char* usage = "usage: unpark-tool grade MAPFILE [--max-states N] [--jobs N] [--no-traps]";
  std::vector<std::string> args = argv;
  // The trap census replays every first flick of every level: most of grade's time. Without it the
  // three counts are left out.
  const auto noTraps = std::find(args.begin(), args.end(), "--no-traps");
  const bool census = noTraps == args.end();
  if (!census) args.erase(noTraps);
  LevelJobArgs a;
  std::string argError;
  if (!ReadLevelJobArgs(std::move(args), &a, &argError)) return tooljson::Fail(argError);
  const std::vector<std::string>& plain = a.plain;
  const int jobs = a.jobs;
  const solver::SolveOptions& options = a.options;
  if (plain.size() != 1) return tooljson::Fail(usage);
  std::string error;
  auto store = generator::ReadMapFile(plain[0], &error);
  if (!store) return tooljson::Fail(error);
  if (Paths::AssetsRoot().empty()) Paths::SetAssetsRoot(Paths::FindAssetsRoot("unpark-tool"));
  JobsScope workers;
  std::vector<std::pair<std::string, const MapTile*>> levels;
  std::vector<size_t> pieces;
  for (const auto& [name, map] : *store) {
    levels.emplace_back(name, &map);
    pieces.push_back(map.tiles.size());
  }
  const std::vector<size_t> largestFirst = LargestFirst(pieces);

  // The static grades first, all levels at once.
  struct Graded {
    generator::Grade grade;
    std::string why;
  };
  auto grades = RunJobs<Graded>(levels.size(), jobs, [&](size_t i) {
    Graded g;
    g.grade = generator::GradeMap(*levels[i].second, options, &g.why);
    return g;
  }, largestFirst);
  for (size_t i = 0; i < levels.size(); ++i)
    if (!grades[i].why.empty()) return tooljson::Fail(plain[0] + ": level " + levels[i].first + ": " + grades[i].why);
  // The replays of the solvable levels: the proving player's and (unless left out) the census's
  // first flicks, on the same workers, the census starting from the solve each grade made.
  std::vector<char> proved(levels.size(), 0);  // one byte a level: each job writes only its own
  std::vector<std::function<void()>> proofs;
  for (size_t i : largestFirst)
    if (grades[i].grade.solvable)
      proofs.push_back([&, i] { proved[i] = prover::Prove(*levels[i].second, {.maxStates = options.maxStates}).proved; });
  std::vector<census::Census> censuses(levels.size());
  if (!census) {
    RunJobs<bool>(proofs.size(), jobs, [&](size_t k) {
      proofs[k]();
      return true;
    });
  } else {
    std::vector<size_t> solvable;
    std::vector<const MapTile*> maps;
    std::vector<solver::SolveResult> starts;
    for (size_t i = 0; i < levels.size(); ++i) {
      const generator::Grade& g = grades[i].grade;
      if (!g.solvable) continue;
      solvable.push_back(i);
      maps.push_back(levels[i].second);
      solver::SolveResult& r = starts.emplace_back();
      r.solvable = g.solvable;
      r.capped = g.capped;
      r.moves = g.optimal;
    }
    std::vector<const solver::SolveResult*> startOf;
    for (const solver::SolveResult& r : starts) startOf.push_back(&r);
    std::vector<census::Census> taken =
        census::TakeCensuses(maps, jobs, {.maxStates = options.maxStates}, startOf, proofs);
    for (size_t k = 0; k < solvable.size(); ++k) censuses[solvable[k]] = std::move(taken[k]);
  }

  tooljson::Json out = tooljson::Json::array();
  for (size_t i = 0; i < levels.size(); ++i) {
    const MapTile& map = *levels[i].second;
    const generator::Grade& g = grades[i].grade;
    tooljson::Json j{{"name", levels[i].first},
                     {"cars", g.cars},
                     {"optimal", g.optimal},
                     {"limitStep", map.limitStep},
                     {"starStep3", map.starStep3},
                     {"starStep2", map.starStep2},
                     {"hintMoves", g.hintMoves},
                     {"proved", proved[i] != 0},
                     {"solvable", g.solvable},
                     {"kinds", g.kinds}};
    if (census) {
      j["traps"] = censuses[i].traps;
      j["bounces"] = censuses[i].bounces;
      j["losses"] = censuses[i].losses;
    }
    if (g.capped) j["capped"] = true;
    out.push_back(std::move(j));
  }
  return tooljson::Print(tooljson::Json{{"levels", std::move(out)}});
}

ToolCommand gradeCommand("grade", "grade MAPFILE [--max-states N] [--jobs N] [--no-traps]  optimum, limits, stars, greedy plan and traps of each level",
                         RunGrade);

}  // namespace
}  // namespace unpark
