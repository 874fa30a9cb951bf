#pragma once
// "--jobs N": how many worker threads a command spreads its levels over.
#include <string>
#include <vector>

#include "tables/CsvCell.h"
#include "tools/ParallelJobs.h"

namespace unpark {

// Takes "--jobs N" out of *args into *jobs, which is the machine's cores (at most 8) without it;
// false with *error when N is not a whole number from 1 up.
inline bool TakeJobsArg(std::vector<std::string>* args, int* jobs, std::string* error) {
  *jobs = DefaultJobs();
  std::vector<std::string> rest;
  for (size_t i = 0; i < args->size(); ++i) {
    if ((*args)[i] != "--jobs") {
      rest.push_back((*args)[i]);
      continue;
    }
    auto n = i + 1 < args->size() ? CsvCell::ToInt((*args)[i + 1]) : std::nullopt;
    if (!n || *n < 1) {
      *error = "--jobs needs a whole number from 1 up";
      return false;
    }
    *jobs = *n;
    ++i;
  }
  *args = std::move(rest);
  return true;
}

}  // namespace unpark
