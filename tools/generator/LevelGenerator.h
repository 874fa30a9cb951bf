#pragma once
// Random levels along the difficulty curve. Each level draws candidate lots from its recipe,
// solves every one and keeps the first whose optimum lands in the recipe's band (else the closest
// one); limits and star marks then come from that optimum. Deterministic for a seed (and for an
// `accept` that is deterministic itself).
#include <cstdint>
#include <functional>
#include <vector>

#include "tables/MapTile.h"
#include "tools/generator/Difficulty.h"
#include "tools/generator/Grader.h"

namespace unpark::generator {

struct GeneratedLevel {
  MapTile map;
  Grade grade;
  int candidates = 0;  // lots drawn before one was kept
  int traps = 0;       // first flicks that move a car and lose the level (static rules; 0 unless wanted)
};

// Ordinary levels from here on (and every boss level) are drawn with traps: first flicks that
// lose the level, with the move limit set so that one such mistake is too many while a perfect
// game still has a flick to spare.
constexpr int kTrapsFrom = 100;
bool WantsTrap(EmLvType mode, int lv);

// Whether a finished level (limits set) may be kept; a level it turns down is drawn again. The
// shipped set passes the proving player here (tools/prover), so every level is won by replay.
using Accept = std::function<bool(const MapTile&)>;

GeneratedLevel GenerateLevel(EmLvType mode, int lv, uint64_t seed, const Accept& accept = {});

// Levels first .. first + count - 1 of a mode.
std::vector<GeneratedLevel> GenerateLevels(EmLvType mode, int first, int count, uint64_t seed,
                                           const Accept& accept = {});

// One candidate lot of the recipe, without limits.
MapTile DrawLot(const Recipe& recipe, Rng& rng);

// Lays a trap out in the recipe (its fixed pieces and the cells kept free for them), which every
// lot drawn from it then starts with. False, with the recipe unchanged, when the lot is too small.
bool DrawTrap(Recipe& recipe, Rng& rng);

}  // namespace unpark::generator
