#pragma once
// A level map turned into the static puzzle the exact solver searches. The live simulation moves
// cars frame by frame; this model keeps only what decides which flicks clear the lot:
//
// - A flick sends a car along its own axis, towards row 0 / column 0 ("up" / "left") or away from
//   it ("down" / "right"). It runs until the first layer of cells ahead of it that holds a blocking
//   piece within its lanes and stops flush against it (the bounce eases back to exactly that
//   contact position), or, when nothing blocks it up to the lot's edge, it leaves the lot and is
//   gone. A flick that cannot move the car at all still counts as a move.
// - Blocking: the other cars still on the lot, barriers (the types with a collider: BARRIER0-6,
//   BARRIER9, BARRIER10, BARRIER14), boxes, and posts while they stand raised. BARRIER11,
//   BARRIER13 and the gate pole have no collider, so cars pass over them.
// - Boxes (BOX1, and BOX2 whose two stacked boxes are knocked off together) stop the car once and
//   are gone. Every box in the contact layer within the car's lanes goes, even when another piece
//   in that layer is what stopped the car: the run knocks off whatever it reached.
// - Posts (PILLAR): the cycle advances at the launch of every flick: flick 1, 4, 7, ... plays
//   "red", flick 2, 5, 8, ... "green", flick 3, 6, 9, ... "yellow". The posts stand raised on red
//   (and before the first flick, frozen in red) and lie down on green and yellow (PostsRaised).
//   A car never comes to rest on a post's cells, so no post can rise under a standing car.
//   Known gap: in the simulation the posts move over the clip, so a car that reaches them within
//   a few frames of its launch still meets them as the previous flick left them. The prover
//   follows the real board, and the generator keeps only levels the prover wins.
// - Pedestrians (ROLE0): a car that touches a walking pedestrian causes an accident; one that
//   stands in a pedestrian's way only turns it back. The route is every cell of every straight leg
//   between consecutive route points (the bounding box of a leg that is not straight), the start
//   cell included. A car never comes to rest on a route cell, so the pedestrians walk their whole
//   routes for the whole level. A flick may cross a route only when the route reaches at least two
//   lanes beside the car's lanes: the pedestrian then keeps coming well clear of the car's path,
//   and the player (the prover: tools/prover) flicks while it is away. A route closer than that to
//   the car's lanes is never entered by that car; stopping flush in front of it is fine.
// - Water jets (COVER) do not block, and a car may drive across one, but a flick must not leave a
//   car standing on any of the jet's 2 x 2 cells: a standing car is thrown at the next spray.
// - A level is cleared when every car has left; a rescue level (mode 2) with a time limit and a
//   big car (CAR3) is won as soon as one big car has left, whatever else remains.
// - Left out: timing (when to flick so that a crossing meets no pedestrian and no spray, a car
//   waiting at the edge for a gap on the road, posts rising while a car runs over them), the gift
//   car's boosters. (A knocked box is off the board from the hit, wherever it lands.) The prover
//   replays a plan through the real simulation, waits out the timing, and solves again from the
//   real board whenever it differs from what the model expected.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/MapTile.h"
#include "tools/solver/CellMask.h"

namespace unpark::solver {

// Whether the posts stand raised during flick number `flick` (1 = the first flick of the level).
constexpr bool PostsRaised(int flick) { return flick % 3 == 1; }

struct PuzzleCar {
  int tile = 0;  // record index in the map's "tiles"
  EmTType type = EmTType::CAR0;
  bool vertical = true;  // runs along a column (heading 0 or 180)
  int len = 2;           // cells along its axis
  int lane0 = 0;         // first column (vertical) or row (horizontal) it covers across its axis
  int lanes = 2;
  int start = 0;  // position at the start: top row (vertical) or left column (horizontal)
  int range = 1;  // positions 0 .. range - 1
  std::vector<CellMask> body;      // by position: the cells it covers
  std::vector<CellMask> layer;     // by row (vertical) or column: the cells of its lanes there
  std::vector<CellMask> rayLow;    // by position: its lanes from the car to row/column 0
  std::vector<CellMask> rayHigh;   // by position: its lanes from the car to the far edge
  CellMask hazard;                 // pedestrian routes this car may not enter
  int shift = 0, bits = 0;         // its field in the state key; value range means "gone"
};

struct Puzzle {
  int width = 0, height = 0;
  EmLvType mode = EmLvType::ORDINARY;
  std::vector<PuzzleCar> cars;
  CellMask walls;    // always block
  CellMask posts;    // block while raised
  CellMask hazards;  // pedestrian routes
  CellMask noStop;   // jets, posts and pedestrian routes: never a resting place
  std::vector<int> boxCell, boxTile;  // by box
  std::vector<int> boxAt;             // by cell: box index, or -1
  int boxShift = 0;                   // one key bit per box, set while the box stands
  int phaseShift = 0;                 // two key bits: flicks made, modulo 3 (only with posts)
  bool phased = false;
  int startPhase = 0;                 // flicks already made, modulo 3, at the start position
  std::vector<int> rescueCars;  // indexes into cars; empty: every car must leave

  // The static model of a map, or a message when it cannot be one (pieces outside the lot or
  // overlapping, a lot larger than 256 cells, more pieces than the state key holds).
  static std::optional<Puzzle> Build(const MapTile& map, std::string* error);

  // Cars that can never leave whatever the others do: their lanes are walled or crossed by a
  // pedestrian route on both sides. Such a level (or a rescue level whose big cars are all stuck)
  // has no solution.
  std::vector<int> StuckCars() const;
};

}  // namespace unpark::solver
