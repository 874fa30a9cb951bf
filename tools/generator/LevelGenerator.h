#pragma once
// Random levels along the difficulty curve. Each level draws candidate lots from its recipe,
// solves every one and keeps the first whose optimum lands in the recipe's band (else the closest
// one); limits and star marks then come from that optimum. Deterministic for a seed.
#include <cstdint>
#include <vector>

#include "tables/MapTile.h"
#include "tools/generator/Difficulty.h"
#include "tools/generator/Grader.h"

namespace unpark::generator {

struct GeneratedLevel {
  MapTile map;
  Grade grade;
  int candidates = 0;  // lots drawn before one was kept
};

GeneratedLevel GenerateLevel(EmLvType mode, int lv, uint64_t seed);

// Levels first .. first + count - 1 of a mode.
std::vector<GeneratedLevel> GenerateLevels(EmLvType mode, int first, int count, uint64_t seed);

// One candidate lot of the recipe, without limits.
MapTile DrawLot(const Recipe& recipe, Rng& rng);

}  // namespace unpark::generator
