#pragma once
// The arguments the solver's sub-commands share: plain words and "--max-states N".
#include <string>
#include <vector>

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

}  // namespace unpark
