#pragma once
// Trap censuses of many levels at once. Every first flick of every level is a job of its own on
// the worker threads, the biggest levels' first, so a level with many cars does not end the run
// alone on one thread while the others wait.
#include <functional>
#include <vector>

#include "tables/MapTile.h"
#include "tools/census/TrapCensus.h"
#include "tools/solver/Solver.h"

namespace unpark::census {

// One census per map, in the maps' order, the same for any number of jobs. `starts`, when given,
// holds each level's own solve under options.maxStates (or null), so it is not solved again.
// `alongside`: other jobs for the same workers, started ahead of the flicks (longest first), so
// that neither kind waits for the other's last job.
std::vector<Census> TakeCensuses(const std::vector<const MapTile*>& maps, int jobs, const CensusOptions& options,
                                 const std::vector<const solver::SolveResult*>& starts = {},
                                 const std::vector<std::function<void()>>& alongside = {});

}  // namespace unpark::census
