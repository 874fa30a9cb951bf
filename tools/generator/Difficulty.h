#pragma once
// The difficulty curve: what a level of a mode and number is made of. Piece kinds come in one at
// a time as ordinary levels rise (barriers, boxes, posts, pedestrians, water jets); the level that introduces a kind always has it. Challenge, rescue and boss levels sit on the same curve at
// the ordinary level where the game offers them.
#include <vector>

#include "tables/EmLvType.h"
#include "tables/MapTile.h"
#include "tools/generator/Rng.h"

namespace unpark::generator {

struct Recipe {
  EmLvType mode = EmLvType::ORDINARY;
  int lv = 0;
  int stage = 0;  // position on the ordinary curve
  int width = 6, height = 8;
  int cars = 2;          // besides the big car
  int fillPercent = 40;  // cars stop being added once they cover this share of the lot
  bool bigCar = false;
  int barriers = 0, boxes = 0, posts = 0, walkers = 0, jets = 0;
  bool bigBarrier = false;  // one 4 x 4 block (boss levels)
  int jams = 0;             // rings of cars that need a slide first (see DrawLot)
  int extraLow = 0, extraHigh = 0;  // wanted flicks beyond one per car (rescue: optimal flicks)
  int limitTime = 0;
  int bossToLv = 0;
  // A trap laid out before the rest (see DrawTrap): pieces every lot starts with, and the cells
  // (by index) they and their ways out take, which no other piece may stand on or be moved to.
  std::vector<TileData> fixedCars, fixedWalls;
  std::vector<bool> reserved;
  std::vector<bool> wallFree;  // cells beyond that no fixed piece or pedestrian may take
};

// The ordinary level at which each kind first appears.
struct KindStart {
  static constexpr int kBarriers = 4, kBoxes = 12, kPosts = 24, kWalkers = 40, kJets = 60;
};

Recipe RecipeFor(EmLvType mode, int lv, Rng& rng);

}  // namespace unpark::generator
