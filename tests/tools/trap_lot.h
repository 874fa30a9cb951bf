// A hand-made lot where one first flick is a trap, shared by the census's tests. Four cars: X
// (vertical, walled above) leaves down; Y (across, walled left) can leave right once X is gone; B
// (vertical, walled below) up once Y is gone; T (across, flush against B) left once B is gone: four
// flicks. With a wall ahead of T, flicking T right first parks it across X's way out: X then waits
// for T, T for B, B for Y, and Y has to slide aside first, five flicks more.
#pragma once

#include "tables/MapTile.h"

namespace unpark::test {

constexpr int kTrapLotT = 0, kTrapLotX = 3;  // tile indices of T and X

inline MapTile TrapLot(int limit, bool wallAheadOfT) {
  MapTile m;
  m.key = "0_1";
  m.width = 8;
  m.height = 8;
  m.limitStep = limit;
  m.starStep3 = 1;
  m.tiles = {{EmTType::CAR0, 3 + 4 * 8, 90, 1, {}},  // T
             {EmTType::CAR0, 1 + 4 * 8, 0, 2, {}},   // B
             {EmTType::CAR0, 1 + 2 * 8, 90, 3, {}},  // Y
             {EmTType::CAR0, 5 + 2 * 8, 0, 1, {}},   // X
             {EmTType::BARRIER0, 0 + 2 * 8, 0, 0, {}},
             {EmTType::BARRIER0, 1 + 6 * 8, 0, 0, {}},
             {EmTType::BARRIER0, 5 + 1 * 8, 0, 0, {}}};
  if (wallAheadOfT) m.tiles.push_back({EmTType::BARRIER0, 7 + 4 * 8, 0, 0, {}});
  return m;
}

}  // namespace unpark::test
