// A lot where a pedestrian walks across the only way out, shared by the prover's and the live
// planner's tests.
#pragma once

#include "tables/MapTile.h"

namespace unpark::test {

// An 8 x 8 lot: a small car in columns 0-1, rows 5-6, walled below, can only leave upwards, across
// row 2, where a pedestrian walks from column 0 (right in the car's way) to column 5 and back.
inline MapTile CrossingLot() {
  MapTile m;
  m.key = "0_0";
  m.width = 8;
  m.height = 8;
  m.limitStep = 3;
  m.starStep3 = 1;
  m.starStep2 = 0;
  m.tiles = {{EmTType::CAR0, 40, 0, 1, {}},
             {EmTType::BARRIER0, 56, 0, 0, {}},
             {EmTType::BARRIER0, 57, 0, 0, {}},
             {EmTType::ROLE0, 16, 0, 0, {21}}};
  return m;
}

}  // namespace unpark::test
