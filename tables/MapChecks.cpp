/*
 * Checks a map and returns its problems as texts; an empty list means none were found. Buildable
 * refuses a lot size out of bounds and otherwise runs Pieces, which enters the pieces in list
 * order on a grid of owners. A piece with a bad type, angle or position is reported and left off
 * the grid, so later pieces do not clash with it.
 */
#include "tables/MapChecks.h"

#include <cstdint>

namespace unpark {

int MapChecks::Heading(int32_t angle) {
  // Reverses the turning direction and wraps into 0 to 359: 90 gives 270 and -90 gives 90, while
  // 45 gives 315, which is no quarter turn and so returns -1.
  int64_t h = ((360 - int64_t{angle} % 360) % 360 + 360) % 360;
  return h % 90 == 0 ? static_cast<int>(h) : -1;
}

Footprint MapChecks::FootprintAt(EmTType t, int heading) {
  Footprint f = BaseFootprint(t);
  if (heading == 90 || heading == 270) return {f.h, f.w};
  return f;
}

std::vector<std::string> MapChecks::Buildable(const std::string& name, const MapTile& map) {
  const int64_t W = map.width, H = map.height;
  if (W < kMinSide || H < kMinSide || W > kMaxSide || H > kMaxSide)
    return {name + ": lot size " + std::to_string(W) + " x " + std::to_string(H) + " is outside " +
            std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " cells a side"};
  return Pieces(name, map);
}

std::vector<std::string> MapChecks::Pieces(const std::string& name, const MapTile& map) {
  std::vector<std::string> problems;
  const int64_t W = map.width, H = map.height;
  // Guards the grid allocation and the divisions by W below when Pieces is called without
  // Buildable's limits.
  if (W <= 0 || H <= 0 || W * H > 1'000'000) {
    problems.push_back(name + ": lot size " + std::to_string(W) + " x " + std::to_string(H) + " is not usable");
    return problems;
  }
  std::vector<int> owner(static_cast<size_t>(W * H), -1);
  for (size_t k = 0; k < map.tiles.size(); ++k) {
    const TileData& t = map.tiles[k];
    std::string what = name + ": piece " + std::to_string(k) + " (" + EmTTypeName(t.emtt) + " at cell " +
                       std::to_string(t.idx) + ")";
    if (!IsKnownTType(static_cast<int32_t>(t.emtt))) {
      problems.push_back(what + ": unknown piece type " + std::to_string(static_cast<int32_t>(t.emtt)));
      continue;
    }
    if (t.emtt == EmTType::NULL_) continue;
    int heading = Heading(t.angle);
    if (heading < 0) {
      problems.push_back(what + ": angle " + std::to_string(t.angle) + " is not a multiple of 90");
      continue;
    }
    Footprint f = FootprintAt(t.emtt, heading);
    if (t.idx < 0 || t.idx >= W * H) {
      problems.push_back(what + ": anchor cell outside the " + std::to_string(W) + " x " + std::to_string(H) + " lot");
      continue;
    }
    // The anchor is the lowest column and row of the footprint: in a lot 10 wide, idx 27 is column
    // 7, row 2, and a piece 4 wide would leave the lot there.
    int64_t c0 = t.idx % W, r0 = t.idx / W;
    if (c0 + f.w > W || r0 + f.h > H) {
      problems.push_back(what + ": its " + std::to_string(f.w) + " x " + std::to_string(f.h) +
                         " footprint leaves the " + std::to_string(W) + " x " + std::to_string(H) + " lot");
      continue;
    }
    for (int64_t r = r0; r < r0 + f.h; ++r) {
      for (int64_t c = c0; c < c0 + f.w; ++c) {
        int& o = owner[static_cast<size_t>(c + r * W)];
        if (o >= 0) {
          problems.push_back(what + ": covers cell " + std::to_string(c + r * W) + " of piece " + std::to_string(o));
          // Together with the break this ends both loops, so a piece reports one overlap at most;
          // cells it took before that stay its own.
          r = r0 + f.h;
          break;
        }
        o = static_cast<int>(k);
      }
    }
    for (int32_t cell : t.rs)
      if (cell < 0 || cell >= W * H)
        problems.push_back(what + ": route cell " + std::to_string(cell) + " is outside the lot");
  }
  return problems;
}

}  // namespace unpark
