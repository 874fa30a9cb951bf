#pragma once
// The arguments the solver's sub-commands share: plain words and "--max-states N".
#include <string>
#include <vector>

#include "app/tool/jobs_arg.h"
#include "tables/CsvCell.h"
#include "tools/solver/Solver.h"

namespace unpark {

// Takes "--max-states N" into *options and the other words into *plain; false with *error when N
// is not a positive whole number.
inline bool ReadSolverArgs(const std::vector<std::string>& args, solver::SolveOptions* options,
                           std::vector<std::string>* plain, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--max-states") {
      plain->push_back(args[i]);
      continue;
    }
    auto n = i + 1 < args.size() ? CsvCell::ToInt(args[i + 1]) : std::nullopt;
    if (!n || *n <= 0) {
      *error = "--max-states needs a positive whole number";
      return false;
    }
    options->maxStates = static_cast<uint64_t>(*n);
    ++i;
  }
  return true;
}

// What the commands that spread levels over worker threads read: "--jobs N", "--max-states N"
// and the plain words; false with *error on a bad number.
struct LevelJobArgs {
  int jobs = 1;
  solver::SolveOptions options;
  std::vector<std::string> plain;
};
inline bool ReadLevelJobArgs(std::vector<std::string> args, LevelJobArgs* out, std::string* error) {
  return TakeJobsArg(&args, &out->jobs, error) && ReadSolverArgs(args, &out->options, &out->plain, error);
}

}  // namespace unpark
