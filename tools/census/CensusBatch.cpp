/*
 * Works in two rounds on the workers. The first builds a CensusJob per map, which solves the level
 * unless its solve is handed in; the second runs the extra jobs and plays the flicks. Flicks of
 * one level share only its mutex-guarded solves, so they may finish in any order. Results are
 * summed up after both rounds.
 */
#include "tools/census/CensusBatch.h"

#include <utility>

#include "tools/ParallelJobs.h"

namespace unpark::census {

std::vector<Census> TakeCensuses(const std::vector<const MapTile*>& maps, int jobs, const CensusOptions& options,
                                 const std::vector<const solver::SolveResult*>& starts,
                                 const std::vector<std::function<void()>>& alongside) {
  std::vector<size_t> pieces;
  for (const MapTile* m : maps) pieces.push_back(m->tiles.size());
  const std::vector<size_t> biggestFirst = LargestFirst(pieces);
  std::vector<CensusJob> levels = RunJobs<CensusJob>(maps.size(), jobs, [&](size_t i) {
    return CensusJob(*maps[i], options, starts.empty() ? nullptr : starts[i]);
  }, biggestFirst);

  std::vector<std::pair<size_t, size_t>> flicks;  // level, flick
  for (size_t level : biggestFirst)
    for (size_t f = 0; f < levels[level].Flicks(); ++f) flicks.emplace_back(level, f);
  RunJobs<bool>(alongside.size() + flicks.size(), jobs, [&](size_t i) {
    if (i < alongside.size()) {
      alongside[i]();
    } else {
      // With 2 extra jobs, i = 5 plays flicks[3].
      const auto [level, flick] = flicks[i - alongside.size()];
      levels[level].Play(flick);
    }
    return true;
  });

  std::vector<Census> out;
  out.reserve(levels.size());
  for (const CensusJob& level : levels) out.push_back(level.Result());
  return out;
}

}  // namespace unpark::census
