#pragma once
// What `unpark-tool sim` prints about a level's run, built in one place for the tool and for the
// proving player: the result, the limits left and every piece made from the map with its last state.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "board/Game.h"

namespace unpark {

// One piece made from a map record, and its state when last seen alive.
struct SimPieceView {
  int tile = 0;
  int type = 0, oid = 0, emms = 0, idx = -1;
  bool car = false;
  double x = 0, z = 0, heading = 0;
  CompRef<Tile> ref;
};

// Rounded to 3 decimals, with no negative zero.
double SimRound3(double v);
// One view per piece the map's records made, in record order.
std::vector<SimPieceView> SimPieceViews(const Game& g);
// Refreshes the views of pieces still alive.
void SimSnapshot(std::vector<SimPieceView>& views);
// {"frames", "result", "remainStep", "remainTime", "pieces"}; frames are counted from `base`.
nlohmann::ordered_json SimReportJson(const Game* g, int64_t frames, int64_t base,
                                     const std::vector<SimPieceView>& views);

}  // namespace unpark
